#include "screens/conic_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/conic_fit.h"
#include "analysis/mask.h"
#include "analysis/reduce.h"
#include "analysis/surface.h"
#include "analysis/zone_table.h"
#include "platform/graphics.h"
#include "screens/layout.h"
#include "screens/plot.h"
#include "ui/box.h"
#include "ui/input.h"
#include "ui/summary.h"

namespace {

constexpr int u = LayoutU, v = LayoutV, v1 = LayoutV1;

// The colours of what the plot shows.
constexpr int DesiredColour = White, FittedColour = Yellow, BandColour = LightGreen,
              SetColour = LightGray, MeanColour = White, OutsideColour = LightRed;

// The vertical window: eleven grid lines at (first + i) x division that
// hold [low, high], the division 1, 2 or 5 times a power of ten.
struct Window {
  int first = 0;
  double division = 1;
  double bottom() const { return first * division; }
  double top() const { return (first + 10) * division; }
};

// The span is at least a thousandth of the largest value (or of 1), so
// that the labels count at most some ten thousand divisions from zero.
Window WindowHolding(double low, double high) {
  double span = std::max(high - low, std::max({std::fabs(low), std::fabs(high), 1.0}) * 1e-3);
  low -= span * 0.1;
  high += span * 0.1;
  double power = std::pow(10.0, std::floor(std::log10((high - low) / 10)));
  for (;;)
    for (double step : {1.0, 2.0, 5.0}) {
      Window w;
      w.division = step * power;
      w.first = static_cast<int>(std::floor(low / w.division));
      if (w.top() >= high) return w;
      if (step == 5.0) power *= 10;
    }
}

// The labels of the eleven grid lines, right and bottom justified as the
// analysis screens place them, with as many decimals as the division
// needs.  Readings count from an arbitrary zero: when a label runs into the
// caption, the labels count from the bottom line instead, its reading
// written above the top one ("+25.30").  Divisions too fine for either are
// labelled as the analysis screens label them.
void ReadingLabels(const Window& w) {
  int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(w.division) + 1e-9)));
  auto texts = [&](double base, char (&S)[11][32]) {
    bool fit = true;
    for (int i = 0; i <= 10; i++) {
      double value = (w.first + i) * w.division - base;
      std::snprintf(S[i], sizeof S[i], "%.*f", decimals, value == 0 ? 0.0 : value);
      if (std::string(S[i]).size() > LabelFits) fit = false;
    }
    return fit;
  };
  char S[11][32];
  double base = 0;
  if (!texts(0, S)) {
    base = w.bottom();
    if (!texts(base, S)) {
      vertical_labels(w.first, w.division);
      return;
    }
  }
  char B[40] = "";
  if (base != 0) std::snprintf(B, sizeof B, "+%.*f", decimals, base);
  const char* labels[11];
  for (int i = 0; i <= 10; i++) labels[i] = S[i];
  place_vertical_labels(labels, B);
}

// The readings of the plot, the test's unit.
struct ConicCurves {
  std::vector<ZoneRow> zones;
  std::vector<ZoneTolerance> bands;
  ConicFit fit;
  double h[Npoint + 1] = {};        // radii, mm
  double desired[Npoint + 1] = {};  // the desired conic's readings there
  double fitted[Npoint + 1] = {};   // the best-fit conic's
};

void Curves(const TestDescription& d, const Reduction& r, const Figures& f, const ConicChoice& c,
            ConicCurves& out) {
  out.zones = ZoneTable(d, r, f);
  out.bands = ZoneTolerances(d, out.zones, c.tolerance_pv);
  out.fit = FitMirrorConic(d, r, FocusChoice{}, c.noise_mm);
  const ReadingFit readings = FitReadings(r, ZoneCount(d));
  for (int i = 0; i <= Npoint; i++) {
    out.h[i] = r.Xpoint[i];
    out.desired[i] = IdealReading(d, readings, f, r.Xpoint[i]);
    out.fitted[i] = out.fit.fitted ? FittedReading(d, out.fit, r.Xpoint[i]) : NAN;
  }
}

Window WindowOf(const ConicCurves& c) {
  double low = INFINITY, high = -INFINITY;
  auto take = [&](double y) {
    if (!std::isfinite(y)) return;
    low = std::min(low, y);
    high = std::max(high, y);
  };
  for (const ZoneRow& z : c.zones)
    for (int k = 0; k < z.sets; k++) take(z.readings[k]);
  for (int i = 0; i <= Npoint; i++) {
    take(c.desired[i]);
    take(c.fitted[i]);
  }
  if (!std::isfinite(low)) low = high = 0;
  return WindowHolding(low, high);
}

// The curve y over the radii h, a segment left out where an end is not
// finite or lies outside the window.
void Curve(const ScreenState& s, const double* h, const double* y, int colour) {
  setcolor(colour);
  auto inside = [&](double value) {
    return std::isfinite(value) && value >= s.PlotYmin && value <= s.PlotYmax;
  };
  for (int i = 1; i <= Npoint; i++) {
    if (!inside(y[i - 1]) || !inside(y[i])) continue;
    ivect a = Scale(s, h[i - 1], y[i - 1]), b = Scale(s, h[i], y[i]);
    line(a.i, a.j, b.i, b.j);
  }
}

double Clipped(const ScreenState& s, double y) { return std::clamp(y, s.PlotYmin, s.PlotYmax); }

// Each zone: its tolerance band, the readings of its sets and their mean,
// red when the mean lies outside the band.
void Zones(const TestDescription& d, const ScreenState& s, const ConicCurves& c) {
  for (std::size_t i = 0; i < c.zones.size(); i++) {
    const ZoneRow& z = c.zones[i];
    const ZoneTolerance& band = c.bands[i];
    double h = LengthMm(d, z.radius);
    int x = Scale(s, h, 0).i;
    if (std::isfinite(band.low) && band.high >= s.PlotYmin && band.low <= s.PlotYmax) {
      int top = Scale(s, h, Clipped(s, band.high)).j, bottom = Scale(s, h, Clipped(s, band.low)).j;
      setcolor(BandColour);
      line(x, top, x, bottom);
      if (band.high <= s.PlotYmax) line(x - 3, top, x + 3, top);
      if (band.low >= s.PlotYmin) line(x - 3, bottom, x + 3, bottom);
    }
    for (int k = 0; k < z.sets; k++) {
      if (!(z.readings[k] >= s.PlotYmin && z.readings[k] <= s.PlotYmax)) continue;
      int y = Scale(s, h, z.readings[k]).j;
      setfillstyle(SolidFill, SetColour);
      bar(x - 5, y - 1, x - 4, y);
    }
    if (z.mean >= s.PlotYmin && z.mean <= s.PlotYmax) {
      ivect m = Scale(s, h, z.mean);
      setcolor(band.outside ? OutsideColour : MeanColour);
      line(m.i - 3, m.j - 3, m.i + 3, m.j + 3);
      line(m.i - 3, m.j + 3, m.i + 3, m.j - 3);
    }
  }
}

// A fraction of a wave as 1/N with 3 digits, N at most 1000.
std::string Fraction(double waves) {
  if (!(waves > 0) || 1 / waves >= 999.5) return "1/1000";
  char S[32];
  std::snprintf(S, sizeof S, "1/%.3g", 1 / waves);
  return S;
}

void PanelLine(int x, int y, const char* label, const std::string& value) {
  char S[80];
  std::snprintf(S, sizeof S, "%s %s", label, value.c_str());
  outtextxy(x, y, S);
}

void Panel(const TestDescription& d, const ConicCurves& c, const ConicChoice& choice) {
  setfillstyle(SolidFill, DarkGray);
  setlinestyle(SolidLine, 1, 0);
  setcolor(White);
  bar3d(40, 346, 600, 393, 0, 0);
  settextjustify(LeftText, TopText);
  char S[80];
  std::snprintf(S, sizeof S, "%.4g", d.Def);
  PanelLine(50, 351, "Desired conic   ", S);
  const ConicFit& f = c.fit;
  std::snprintf(S, sizeof S, "%.4f", f.K);
  setcolor(FittedColour);
  PanelLine(50, 366, "Best-fit conic  ", f.fitted ? S : "--");
  setcolor(White);
  if (f.fitted && f.has_interval) std::snprintf(S, sizeof S, "%.3f .. %.3f", f.K90.low, f.K90.high);
  else std::snprintf(S, sizeof S, "none (one set)");
  PanelLine(50, 381, "90 % interval   ", S);
  if (f.fitted && std::isfinite(f.correction_percent))
    std::snprintf(S, sizeof S, "%.1f %%", f.correction_percent);
  else std::snprintf(S, sizeof S, "--");
  PanelLine(320, 351, "Correction      ", S);
  PanelLine(320, 366, "RMS after fit   ", f.fitted ? Fraction(f.residual_wrms) : "--");
  std::string outside;
  for (const ZoneTolerance& b : c.bands)
    if (b.outside) outside += (outside.empty() ? "" : " ") + std::to_string(b.zone);
  std::snprintf(S, sizeof S, "Outside %s P-V", Fraction(choice.tolerance_pv).c_str());
  setcolor(outside.empty() ? BandColour : OutsideColour);
  PanelLine(320, 381, S, outside.empty() ? "none" : outside);
}

void Legend() {
  settextjustify(LeftText, TopText);
  struct Item {
    int colour;
    const char* text;
  } items[] = {{MeanColour, "x mean  . sets"}, {DesiredColour, "desired conic"},
               {FittedColour, "best fit"}, {BandColour, "| tolerance"}};
  int x = 50;
  for (const Item& i : items) {
    setcolor(i.colour);
    outtextxy(x, 402, i.text);
    x += 8 * (static_cast<int>(std::string(i.text).size()) + 3);
  }
}

void PlotConic(const TestDescription& d, Reduction& r, ScreenState& s, const Figures& f,
               const ConicChoice& choice) {
  ConicCurves c;
  Curves(d, r, f, choice, c);
  cleardevice();
  frame_and_title(s, " <Alt+C> Readings and Conic -- ");
  Window w = WindowOf(c);
  ReadingLabels(w);
  radial_frame(s, u, v, 1);
  Plot_scale(s, 0, w.bottom(), f.D / 2, w.top());
  settextjustify(LeftText, TopText);
  vertical_caption(u + 35, v + 35, d.Unit != 0 ? "Knife-edge reading (in)" : "Knife-edge reading (mm)");
  DrawSetupSummary(d, s.Nprec, v1);
  Curve(s, c.h, c.desired, DesiredColour);
  Curve(s, c.h, c.fitted, FittedColour);
  Zones(d, s, c);
  Panel(d, c, choice);
  Legend();
  Menu();
}

}  // namespace

void Conic_analysis(const TestDescription& d, Reduction& r, ScreenState& s, const ConicChoice& c) {
  s.nav.shown = ScreenId::Conic;
  Figures f;
  ReduceTest(d, r, FocusChoice{}, &f);
  PlotConic(d, r, s, f, c);
  for (;;)
    if (s.nav.leave_on(read_key(s.nav))) return;
}

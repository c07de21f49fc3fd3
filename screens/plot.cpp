#include "screens/plot.h"

#include <cstdio>

#include "core/trunc.h"
#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/numtext.h"
#include "ui/summary.h"

void Screen(ScreenState& s, int X1, int Y1, int X2, int Y2) {
  s.Scrn1 = {X1, Y1};
  s.Scrn2 = {X2, Y2};
}

void Plot_scale(ScreenState& s, double Xmin, double Ymin, double Xmax, double Ymax) {
  s.PlotXmin = Xmin;
  s.PlotYmin = Ymin;
  s.PlotXmax = Xmax;
  s.PlotYmax = Ymax;
}

// Truncation, no rounding and no clipping: a point outside the data window
// maps outside the plot area.
ivect Scale(const ScreenState& s, double x, double y) {
  double di = s.Scrn2.i - s.Scrn1.i;
  double dj = s.Scrn2.j - s.Scrn1.j;
  double i = s.Scrn1.i + (x - s.PlotXmin) * di / (s.PlotXmax - s.PlotXmin);
  double j = s.Scrn2.j - (y - s.PlotYmin) * dj / (s.PlotYmax - s.PlotYmin);
  return {trunc_int(i), trunc_int(j)};
}

// The blue plot area with a 10 x 10 cyan grid; lines 0 and 10 are the outline.
void Border(const ScreenState& s) {
  setcolor(Cyan);
  setfillstyle(SolidFill, Blue);
  bar(s.Scrn1.i, s.Scrn1.j, s.Scrn2.i, s.Scrn2.j);
  for (int n = 0; n <= 10; n++) {
    int x = s.Scrn1.i + n * (s.Scrn2.i - s.Scrn1.i) / 10;
    line(x, s.Scrn1.j, x, s.Scrn2.j);
  }
  for (int n = 0; n <= 10; n++) {
    int y = s.Scrn1.j + n * (s.Scrn2.j - s.Scrn1.j) / 10;
    line(s.Scrn1.i, y, s.Scrn2.i, y);
  }
}

namespace {

// Inner-to-outer bars of an inner/outer mask, then the effective radii's ticks.
void zone_marks(const TestDescription& d, const Reduction& r, const ScreenState& s, int v) {
  if (d.Mtype2 != 0) {
    for (int i = 1; i <= d.Nmask; i++) {
      int c0 = Scale(s, LengthMm(d, d.Mask[i][0]), 1.0).i;
      int c1 = Scale(s, LengthMm(d, d.Mask[i][1]), 1.0).i;
      setfillstyle(SolidFill, i % 2 == 0 ? Magenta : LightMagenta);
      bar(c0, v + 23, c1, v + 27);
    }
  }
  setcolor(Yellow);
  for (int i = 1; i <= d.Nmask; i++) {
    int c = Scale(s, r.X[i], 1.0).i;
    line(c, v + 27, c, v + 23);
  }
}

// The grid, the horizontal axis and the zone marks of a radial plot.
void plot_frame(const TestDescription& d, const Reduction& r, ScreenState& s, int u, int v, int MM) {
  radial_frame(s, u, v, MM);
  if (MM != 0) zone_marks(d, r, s, v);
}

}  // namespace

void radial_frame(ScreenState& s, int u, int v, int MM) {
  Screen(s, u + 90, v + 30, u + 590, v + 230);
  Border(s);
  setcolor(White);
  char S[12];
  for (int n = 1; n <= 10; n++) {
    std::snprintf(S, sizeof S, "%d", MM != 0 ? 10 * n : n);
    outtextxy(u + 82 + 50 * n, v + 235, S);
  }
  if (MM != 0) outtextxy(u + 220, v + 248, "Radial distance (percent)");
  else outtextxy(u + 180, v + 248, "Angle from spot center (times D/lambda)");
}

namespace {

// "1/" followed by the number with 3 digits: a fraction of a wave.
void fraction_text(double w, char* S, std::size_t size) {
  char N[32];
  gcvt_text(w, 3, N, sizeof N);
  std::snprintf(S, size, "1/%s", N);
}

void result_box(int Nprec, int x, int y, const char* value) {
  BoxText(MakeTextBox(x, y, {DarkGray, DarkGray, Green}, Nprec + 2), value);
}

void results_panel(const Reduction& r, int Nprec, double vol, int CO) {
  setfillstyle(SolidFill, DarkGray);
  setlinestyle(SolidLine, 1, 0);
  setcolor(White);
  bar3d(40, 346, 600, 393, 0, 0);
  outtextxy(50, 351, "Glass Remaining (mm^3)");
  outtextxy(320, 351, "Encircled Energy Ratio");
  outtextxy(50, 366, "   P-V Wavefront Error");
  outtextxy(320, 366, "          Strehl Ratio");
  outtextxy(50, 381, "      Transverse Error");
  outtextxy(320, 381, "    Weighted RMS Error");

  char S[40];
  gcvt_text(vol < 0.001 ? 0.0 : vol, 4, S, sizeof S);
  result_box(Nprec, 228, 347, S);
  gcvt_text(r.EER, 3, S, sizeof S);
  result_box(Nprec, 500, 347, S);
  gcvt_text(r.Strehl, 3, S, sizeof S);
  result_box(Nprec, 500, 362, S);
  fraction_text(r.WaveRating / 2, S, sizeof S);
  result_box(Nprec, 228, 362, S);
  double w = r.WRMS > 0 ? 1 / r.WRMS : 1000;
  if (w > 1000) w = 1000;
  fraction_text(w, S, sizeof S);
  result_box(Nprec, 500, 377, S);
  gcvt_text(r.TEmax, 3, S, sizeof S);
  result_box(Nprec, 228, 377, S);

  setcolor(White);
  outtextxy(220 + 125 * CO, 402, "Offset from RoC (mm)");
  if (CO != 0) outtextxy(50, 402, "Central Obstruction (%)");
}

}  // namespace

// Every text here is drawn left and top justified, whatever the caller's
// vertical-axis labels left behind.
void plot_common(const TestDescription& d, const Reduction& r, ScreenState& s, int u, int v,
                 int v1, double vol, int MM, int CO) {
  settextjustify(LeftText, TopText);
  if (MM != 2) plot_frame(d, r, s, u, v, MM);
  DrawSetupSummary(d, s.Nprec, v1);
  results_panel(r, s.Nprec, vol, CO != 0 ? 1 : 0);
}

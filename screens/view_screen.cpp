#include "screens/view_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <vector>

#include "optics/mirror.h"
#include "optics/view.h"
#include "platform/graphics.h"
#include "screens/layout.h"
#include "ui/box.h"
#include "ui/input.h"

namespace {

// Gratings as they are sold, in lines per inch: the L key steps through them.
constexpr int RonchiRulings[] = {50, 60, 80, 100, 120, 133, 150, 200};

constexpr int PictureX = ViewPictureX, PictureY = ViewPictureY, PictureSize = ViewPictureSize;
// The panel beside it: one line of text every PanelPitch rows.
constexpr int PanelX = 424, PanelY = 28, PanelPitch = 14;

// The notes a key can leave under the panel.
enum ViewNote { NoNote = 0, NoCardNote = 1 };

// The steps a station starts with and the knife's: a hundredth of a
// millimetre and five micrometres, or half and a fifth of a thousandth of
// an inch.
double FirstStep(int unit) { return unit != 0 ? 0.0005 : 0.01; }
double KnifeStep(int unit) { return unit != 0 ? 0.0002 : 0.005; }

// A length of the test's unit as the panel shows it: micrometres or tenths
// of a thousandth of an inch.
void Length(char* out, std::size_t size, int unit, double v) {
  std::snprintf(out, size, unit != 0 ? "%9.4f" : "%9.3f", v);
}

SurfaceChoice ChoiceOf(const ViewsState& v) { return SurfaceChoice{v.ideal, 0}; }

int NextRuling(int lines) {
  for (int r : RonchiRulings)
    if (r > lines) return r;
  return RonchiRulings[0];
}

// The first null beyond the station, or back to the one nearest the mirror.
double NextNull(const TestDescription& d, const ViewsState& v) {
  OpticalTest t;
  if (PrepareOptics(d, ChoiceOf(v), &t) != OpticsFault::None || t.zones == 0) return v.station;
  std::vector<double> nulls;
  for (int z = 1; z <= t.zones; z++) nulls.push_back(ZoneNull(t, z));
  std::sort(nulls.begin(), nulls.end());
  auto next = std::upper_bound(nulls.begin(), nulls.end(), v.station + v.step / 2);
  return next != nulls.end() ? *next : nulls.front();
}

// Sets the station to the middle zone's null and the step to the test's
// unit when the test (its file's name) or its unit changed since the last
// placing.
void PlaceViews(const TestDescription& d, ViewsState& v, const char* name) {
  if (v.placed_unit == d.Unit && std::strcmp(v.placed_for, name) == 0) return;
  std::snprintf(v.placed_for, sizeof v.placed_for, "%s", name);
  v.placed_unit = d.Unit;
  v.step = FirstStep(d.Unit);
  v.knife = 0;
  v.station = 0;
  OpticalTest t;
  if (PrepareOptics(d, ChoiceOf(v), &t) == OpticsFault::None && t.zones > 0)
    v.station = std::round(ZoneNull(t, (t.zones + 1) / 2) / v.step) * v.step;
}

// What the screen's own keys do; false for a key it does not take.
bool ApplyViewKey(const TestDescription& d, ViewsState& v, Key k) {
  const double least = FirstStep(d.Unit) / 10, most = FirstStep(d.Unit) * 100;
  v.note = NoNote;
  int c = k.typed() ? std::tolower(k.code) : 0;
  if (k.is(Motion::Up)) {
    v.station += v.step;
  } else if (k.is(Motion::Down)) {
    v.station -= v.step;
  } else if (k.is(Motion::Right)) {
    v.knife += KnifeStep(d.Unit);
  } else if (k.is(Motion::Left)) {
    v.knife -= KnifeStep(d.Unit);
  } else if (k.is(Motion::PgUp)) {
    v.step = std::min(v.step * 10, most);
  } else if (k.is(Motion::PgDn)) {
    v.step = std::max(v.step / 10, least);
  } else if (k.is(Special::Tab)) {
    v.station = NextNull(d, v);
  } else if (c == 'g') {
    v.grating = !v.grating;
  } else if (c == 'l') {
    v.lines = NextRuling(v.lines);
  } else if (c == 'i') {
    v.ideal = !v.ideal;
  } else if (c == 'c') {
    if (d.Mtype2 != 0 || v.card)
      v.card = !v.card;
    else
      v.note = NoCardNote;
  } else {
    return false;
  }
  // Many steps keep the station and the knife on the grid of the finest step.
  v.station = std::round(v.station / least) * least;
  v.knife = std::round(v.knife / least) * least;
  return true;
}

void PanelLine(int row, int colour, const char* text) {
  setcolor(colour);
  outtextxy(PanelX, PanelY + row * PanelPitch, text);
}

void DrawPicture(const OpticalTest& t, const ViewsState& s) {
  ViewSettings v;
  v.kind = s.grating ? ViewKind::Ronchi : ViewKind::Knife;
  v.station = s.station;
  v.knife = s.knife;
  v.lpi = s.lines;
  v.mask = s.card && t.has_radii;
  v.size = PictureSize;
  std::vector<std::uint8_t> grey = Srgb8Pixels(RenderView(t, v));
  for (std::uint8_t& p : grey) p = GreyEntry(p);
  put_picture(PictureX, PictureY, PictureSize, PictureSize, grey.data());
}

// The zone whose null lies nearest the station.
int NearestZone(const OpticalTest& t, double station) {
  int best = 1;
  for (int z = 2; z <= t.zones; z++)
    if (std::fabs(ZoneNull(t, z) - station) < std::fabs(ZoneNull(t, best) - station)) best = z;
  return best;
}

void DrawPanel(const OpticalTest& t, const ViewsState& s) {
  char text[96], a[32], b[32];
  const char* u = UnitName(t.unit);
  if (s.grating) {
    std::snprintf(text, sizeof text, "Ronchi, %d lines/in", s.lines);
  } else {
    std::snprintf(text, sizeof text, "Knife edge from left");
  }
  PanelLine(0, White, text);
  PanelLine(1, White, s.ideal ? "Desired conic" : "Measured surface");
  PanelLine(2, LightGray, t.moving ? "Source moves with knife" : "Source fixed");
  Length(a, sizeof a, t.unit, s.station);
  std::snprintf(text, sizeof text, "Station  %s %s", a, u);
  PanelLine(4, Yellow, text);
  Length(a, sizeof a, t.unit, s.knife);
  std::snprintf(text, sizeof text, "Knife    %s %s", a, u);
  PanelLine(5, Yellow, text);
  Length(a, sizeof a, t.unit, s.step);
  std::snprintf(text, sizeof text, "Step     %s %s", a, u);
  PanelLine(6, LightGray, text);

  int near = NearestZone(t, s.station);
  std::snprintf(text, sizeof text, "Nearest null: zone %d", near);
  PanelLine(8, LightCyan, text);
  Length(a, sizeof a, t.unit, t.reading[near]);
  std::snprintf(text, sizeof text, "Reading  %s %s", a, u);
  PanelLine(9, LightCyan, text);

  PanelLine(11, LightGray, "Zone   Reading     Null");
  for (int z = 1; z <= t.zones; z++) {
    Length(a, sizeof a, t.unit, t.reading[z]);
    Length(b, sizeof b, t.unit, ZoneNull(t, z));
    std::snprintf(text, sizeof text, "%3d %s %s", z, a, b);
    PanelLine(11 + z, z == near ? LightCyan : LightGray, text);
  }
}

void DrawViews(const TestDescription& d, const ScreenState& s) {
  const ViewsState& v = s.views;
  cleardevice();
  frame_and_title(s, " <Alt+V> Simulated Views -- ");
  OpticalTest optics;
  OpticsFault fault = PrepareOptics(d, ChoiceOf(v), &optics);
  if (fault == OpticsFault::None) {
    DrawPicture(optics, v);
    DrawPanel(optics, v);
  } else {
    setcolor(LightRed);
    outtextxy(PictureX, PictureY + 8, "No view:");
    outtextxy(PictureX, PictureY + 8 + PanelPitch, OpticsFaultText(fault));
  }
  if (v.note == NoCardNote) PanelLine(3, LightRed, "No card without radii");
  setcolor(LightGray);
  CenterText(ScreenKeyLine, "<Up/Dn>-Station  <Left/Right>-Knife  <PgUp/PgDn>-Step  <Tab>-Next null");
  CenterText(ScreenKeyLine + 12, "<G>-Grating  <L>-Lines/in  <I>-Measured/ideal  <C>-Mask card  <F12>-Help");
  Menu();
}

}  // namespace

void ViewScreen(const TestDescription& d, ScreenState& s) {
  s.nav.shown = ScreenId::Views;
  PlaceViews(d, s.views, s.Fname);
  bool draw = true;
  for (;;) {
    if (draw) DrawViews(d, s);
    Key k = read_key(s.nav);
    if (s.nav.leave_on(k)) return;
    draw = ApplyViewKey(d, s.views, k);
  }
}

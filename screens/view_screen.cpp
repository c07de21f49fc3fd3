#include "screens/view_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "optics/mirror.h"
#include "optics/view.h"
#include "platform/graphics.h"
#include "screens/layout.h"
#include "ui/box.h"

namespace {

// The picture's place, inside the frame at the left.
constexpr int PictureX = 24, PictureY = 24, PictureSize = 384;
// The panel beside it: one line of text every PanelPitch rows.
constexpr int PanelX = 424, PanelY = 28, PanelPitch = 14;
// The screen's own keys, above the function keys' menu.
constexpr int KeyLineY = 432;

// The notes a key can leave under the panel.
enum ViewNote { NoNote = 0, NoCardNote = 1 };

// The steps a station and a knife start with: a hundredth of a millimetre
// and five micrometres, or half and a fifth of a thousandth of an inch.
double FirstStep(int unit) { return unit != 0 ? 0.0005 : 0.01; }
double KnifeStep(int unit) { return unit != 0 ? 0.0002 : 0.005; }

const char* UnitName(int unit) { return unit != 0 ? "in" : "mm"; }

// A length of the test's unit as the panel shows it: micrometres or tenths
// of a thousandth of an inch.
void Length(char* out, std::size_t size, int unit, double v) {
  std::snprintf(out, size, unit != 0 ? "%9.4f" : "%9.3f", v);
}

SurfaceChoice ChoiceOf(const ViewScreenState& s) { return SurfaceChoice{s.ideal, 0}; }

}  // namespace

void PlaceViewScreen(const TestDescription& d, ViewScreenState& s) {
  bool unit_changed = s.placed && s.knife_step != KnifeStep(d.Unit);
  if (s.placed && !unit_changed) return;
  s.placed = true;
  s.step = FirstStep(d.Unit);
  s.knife_step = KnifeStep(d.Unit);
  s.knife = 0;
  s.station = 0;
  OpticalTest t;
  if (PrepareOptics(d, ChoiceOf(s), &t) == OpticsFault::None && t.zones > 0)
    s.station = std::round(ZoneNull(t, (t.zones + 1) / 2) / s.step) * s.step;
}

void ApplyViewAction(const TestDescription& d, ViewScreenState& s, ViewAction a) {
  s.note = NoNote;
  const double least = FirstStep(d.Unit) / 10, most = FirstStep(d.Unit) * 100;
  switch (a) {
    case ViewAction::StationUp: s.station += s.step; break;
    case ViewAction::StationDown: s.station -= s.step; break;
    case ViewAction::KnifeRight: s.knife += s.knife_step; break;
    case ViewAction::KnifeLeft: s.knife -= s.knife_step; break;
    case ViewAction::Coarser: s.step = std::min(s.step * 10, most); break;
    case ViewAction::Finer: s.step = std::max(s.step / 10, least); break;
    case ViewAction::Grating: s.grating = !s.grating; break;
    case ViewAction::Ruling: s.ruling = (s.ruling + 1) % RonchiRulingCount; break;
    case ViewAction::Surface: s.ideal = !s.ideal; break;
    case ViewAction::Card:
      if (d.Mtype2 != 0 || s.card) {
        s.card = !s.card;
      } else {
        s.note = NoCardNote;
      }
      break;
    case ViewAction::NextNull: {
      // The first null beyond the station, or back to the nearest the mirror.
      OpticalTest t;
      if (PrepareOptics(d, ChoiceOf(s), &t) != OpticsFault::None) break;
      std::vector<double> nulls;
      for (int z = 1; z <= t.zones; z++) nulls.push_back(ZoneNull(t, z));
      std::sort(nulls.begin(), nulls.end());
      auto next = std::upper_bound(nulls.begin(), nulls.end(), s.station + s.step / 2);
      if (!nulls.empty()) s.station = next != nulls.end() ? *next : nulls.front();
      break;
    }
  }
  // Rounding of many steps stays off the panel's last digit.
  s.station = std::round(s.station / least) * least;
  s.knife = std::round(s.knife / least) * least;
}

namespace {

void PanelLine(int row, int colour, const char* text) {
  setcolor(colour);
  outtextxy(PanelX, PanelY + row * PanelPitch, text);
}

void DrawPicture(const OpticalTest& t, const ViewScreenState& s) {
  ViewSettings v;
  v.kind = s.grating ? ViewKind::Ronchi : ViewKind::Knife;
  v.station = s.station;
  v.knife = s.knife;
  v.lpi = RonchiRulings[s.ruling];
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

void DrawPanel(const OpticalTest& t, const ViewScreenState& s) {
  char text[96], a[32], b[32];
  const char* u = UnitName(t.unit);
  if (s.grating) {
    std::snprintf(text, sizeof text, "Ronchi, %d lines/in", RonchiRulings[s.ruling]);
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

}  // namespace

void DrawViewScreen(const TestRecord& t, const ViewScreenState& s) {
  cleardevice();
  frame_and_title(t, " <Alt+V> Simulated Views -- ");
  OpticalTest optics;
  OpticsFault fault = PrepareOptics(t, ChoiceOf(s), &optics);
  if (fault == OpticsFault::None) {
    DrawPicture(optics, s);
    DrawPanel(optics, s);
  } else {
    setcolor(LightRed);
    outtextxy(PictureX, PictureY + 8, "No view:");
    outtextxy(PictureX, PictureY + 8 + PanelPitch, OpticsFaultText(fault));
  }
  if (s.note == NoCardNote) PanelLine(3, LightRed, "No card without radii");
  setcolor(LightGray);
  CenterText(KeyLineY, "<Up/Dn>-Station  <Left/Right>-Knife  <PgUp/PgDn>-Step  <Tab>-Next null");
  CenterText(KeyLineY + 12, "<G>-Grating  <L>-Lines/in  <I>-Measured/ideal  <C>-Mask card  <F12>-Help");
  Menu();
}

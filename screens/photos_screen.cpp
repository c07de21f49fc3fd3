/*
 * Shows a list of photo series, has the chosen one read into zone readings and copies these into a
 * set of the test. PhotosScreen turns keys into calls: Enter runs Read, which fills s.photos
 * through the caller's source, and a digit runs Put, which copies from there into the test. Both
 * leave their outcome as a message through Say, and the next DrawPhotos shows it. The state in
 * s.photos outlasts the screen, so Put first has ReadForThisTest compare it with the test in hand.
 */
#include "screens/photos_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "screens/layout.h"
#include "ui/box.h"
#include "ui/input.h"

namespace {

constexpr int ListX = 24, ListY = 40, TableX = 232, TableY = 40, Pitch = 14;

void Line(int x, int y, int colour, const char* text) {
  setcolor(colour);
  outtextxy(x, y, text);
}

const char* StatusWord(int status) {
  switch (static_cast<ZoneStatus>(status)) {
    case ZoneStatus::Read: return "";
    case ZoneStatus::IllDetermined: return "ill-determined";
    case ZoneStatus::BelowStations: return "below stations";
    case ZoneStatus::AboveStations: return "above stations";
    case ZoneStatus::NotFound: break;
  }
  return "not found";
}

// Whether the readings kept were read for the test in hand as it is now.
bool ReadForThisTest(const TestDescription& d, const ScreenState& s) {
  const PhotosState& p = s.photos;
  // zones is 0 when there are no readings; otherwise a new zone count, unit or file name makes
  // them stale.
  return p.zones > 0 && p.zones == d.Nmask && p.unit == d.Unit && std::strcmp(p.test, s.Fname) == 0;
}

void DrawPhotos(const TestDescription& d, const ScreenState& s, const std::vector<std::string>& series) {
  const PhotosState& p = s.photos;
  char text[128];
  cleardevice();
  frame_and_title(s, " <Alt+P> Photo Reader -- ");
  Line(ListX, ListY, White, "Photo series");
  if (series.empty()) {
    Line(ListX, ListY + 2 * Pitch, LightGray, "None here: a folder");
    Line(ListX, ListY + 3 * Pitch, LightGray, "with positions.csv");
  }
  for (int i = 0; i < int(series.size()) && i < MostSeriesListed; i++) {
    // With the mark and a space, a name cut to 22 characters takes 24 x 8 = 192 pixels and ends at
    // x = 216, short of the table at 232.
    std::snprintf(text, sizeof text, "%c %.22s", i == p.chosen ? '>' : ' ', series[i].c_str());
    Line(ListX, ListY + (2 + i) * Pitch, i == p.chosen ? Yellow : LightGray, text);
  }
  if (p.message[0] != '\0') {
    // The message in lines of the table's width.
    std::string m = p.message;
    int row = 0;
    while (!m.empty() && row < 8) {
      // A row takes at most 48 characters, broken at a space where there is one: 384 pixels from
      // 232 end at 616, inside the frame.
      std::size_t cut = m.size() <= 48 ? m.size() : m.rfind(' ', 48);
      if (cut == std::string::npos || cut == 0) cut = std::min<std::size_t>(48, m.size());
      Line(TableX, TableY + (row++) * Pitch, p.error ? LightRed : LightGreen, m.substr(0, cut).c_str());
      m.erase(0, cut == m.size() ? cut : cut + 1);
    }
  } else if (p.zones == 0) {
    Line(TableX, TableY, LightGray, "Choose a series and press Enter to read it.");
  }
  if (p.zones > 0) {
    // y0 is 166, so zone 15 stands at 376 and the note two rows below it at 404, above the frame's
    // lower edge.
    const int y0 = TableY + 9 * Pitch;
    const char* u = UnitName(p.unit);
    std::snprintf(text, sizeof text, "%s: %s", p.series, p.card ? "through the card" : "rings of the face");
    Line(TableX, y0 - 2 * Pitch, LightCyan, text);
    std::snprintf(text, sizeof text, "Zone  Radius   Reading    Sigma  N   (%s)", u);
    Line(TableX, y0, LightGray, text);
    for (int z = 1; z <= p.zones; z++) {
      // Inches get one decimal more than millimetres. Both formats must take the same arguments in
      // the same order.
      const char* f = p.unit != 0 ? "%3d %8.4f %9.5f %8.5f %2d %s" : "%3d %8.3f %9.4f %8.4f %2d %s";
      std::snprintf(text, sizeof text, f, z, p.radius[z], p.reading[z], p.sigma[z], p.stations[z],
                    StatusWord(p.status[z]));
      Line(TableX, y0 + z * Pitch, p.status[z] == int(ZoneStatus::Read) ? White : LightRed, text);
    }
    if (!ReadForThisTest(d, s)) Line(TableX, y0 + (p.zones + 2) * Pitch, LightRed, "Read for another test: Enter reads again");
  }
  setcolor(LightGray);
  CenterText(ScreenKeyLine, "<Up/Dn>-Series  <Enter>-Read  <1>..<4>-Put readings into that set");
  CenterText(ScreenKeyLine + 12, "<F3>-Readings  <F12>-Help");
  Menu();
}

void Say(PhotosState& p, bool error, const std::string& message) {
  p.error = error;
  std::snprintf(p.message, sizeof p.message, "%s", message.c_str());
}

void Read(const TestDescription& d, ScreenState& s, const PhotoSeriesSource& source,
          const std::vector<std::string>& series) {
  PhotosState& p = s.photos;
  // Cleared before anything can fail, so that a failed read leaves no old readings for Put to
  // copy.
  p.zones = 0;
  if (series.empty() || !source.read) return Say(p, true, "No photo series to read.");
  const std::string& name = series[std::min<std::size_t>(p.chosen, series.size() - 1)];
  SeriesResult r = source.read(name, d);
  std::snprintf(p.series, sizeof p.series, "%s", name.c_str());
  std::snprintf(p.test, sizeof p.test, "%s", s.Fname);
  p.unit = d.Unit;
  p.card = r.reading.card;
  if (!r.ok()) return Say(p, true, name + ": " + r.error);
  for (const ZoneReading& z : r.reading.zones) {
    // The arrays are indexed by zone number, so a number outside 1..MaxZones must be dropped here.
    if (z.zone < 1 || z.zone > MaxZones) continue;
    p.radius[z.zone] = z.radius;
    p.reading[z.zone] = z.reading;
    p.sigma[z.zone] = z.sigma;
    p.stations[z.zone] = z.stations;
    p.status[z.zone] = int(z.status);
    p.zones = std::max(p.zones, z.zone);
  }
  Say(p, false, "");
}

// Puts the readings into set `set` (1..4): a set of the test, or the next.
void Put(TestDescription& d, ScreenState& s, int set) {
  PhotosState& p = s.photos;
  char text[160];
  if (!ReadForThisTest(d, s)) return Say(p, true, "Read a series for this test first (Enter).");
  // With 2 sets in the test, 1 and 2 replace a set, 3 adds one and 4 is refused, as it would leave
  // set 3 empty.
  if (set > d.NKE + 1) {
    std::snprintf(text, sizeof text, "The test has %d set%s: the readings replace one or become set %d.", d.NKE,
                  d.NKE == 1 ? "" : "s", d.NKE + 1);
    return Say(p, true, text);
  }
  // Zones count from 1 but sets from 0 here: set 3 goes to column 2.
  for (int z = 1; z <= p.zones; z++) d.KEdata[z][set - 1] = p.reading[z];
  d.NKE = std::max(d.NKE, set);
  s.Modified = 1;
  std::snprintf(text, sizeof text, "The readings are set %d of %s now: F3 shows them, saving keeps them.", set,
                s.Fname);
  Say(p, false, text);
}

}  // namespace

void PhotosScreen(TestDescription& d, ScreenState& s, const PhotoSeriesSource& source) {
  s.nav.shown = ScreenId::Photos;
  std::vector<std::string> series = source.list ? source.list() : std::vector<std::string>();
  if (int(series.size()) > MostSeriesListed) series.resize(MostSeriesListed);
  PhotosState& p = s.photos;
  // The choice may come from an earlier visit with a longer list. For an empty list the upper
  // bound is held at 0, as clamp needs its bounds in order.
  p.chosen = std::clamp(p.chosen, 0, std::max(0, int(series.size()) - 1));
  bool draw = true;
  for (;;) {
    if (draw) DrawPhotos(d, s, series);
    Key k = read_key(s.nav);
    if (s.nav.leave_on(k)) return;
    // Up on the first series or Down on the last matches no branch below and ends in the final
    // else, which spares the redraw.
    draw = true;
    if (k.is(Motion::Up) && p.chosen > 0) p.chosen--;
    else if (k.is(Motion::Down) && p.chosen + 1 < int(series.size())) p.chosen++;
    else if (k.is(Special::Enter)) Read(d, s, source, series);
    else if (k.typed() && k.code >= '1' && k.code <= '0' + MaxSets) Put(d, s, k.code - '0');
    else draw = false;
  }
}

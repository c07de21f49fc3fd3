// The photo reader of the web page: `velmar photos` for a series that the
// page holds in memory.  The page decodes the photographs of a series with
// the browser and hands over their pixels one at a time (8-bit RGBA, shown
// the right way up), the open photograph whole and each station's only
// within the reader's box, so that a series of phone photographs never has
// to be in memory at once.  The steps and the messages are those of the
// command line's folder reader; the page calls these functions (the link
// exports them) while the program waits for a key.
//
//   web_photos_list(positions.csv's text)       -> photographs, or 0
//   web_photos_name(k), web_photos_line(k)      the k-th file (0 the open one), its line
//   web_photos_begin(test, open's pixels ...)   -> 1, or 0
//   web_photos_box(0..3)                        what the page cuts of the others
//   web_photos_layout()                         the disc and the zones found, as JSON
//   web_photos_station(k, its box's pixels ...) -> 1, or 0
//   web_photos_progress(positions.csv's text)   the zones the stations so far bracket
//   web_photos_finish(name)                     -> the JSON, or "" (message says why)
//   web_photos_write(out, set)                  the test with the readings as a set
//
// The camera of the page takes a series one photograph at a time: it begins
// with the open one, gives each station as it is taken, asks for the
// progress after each, and lists them all before it finishes.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "app/photo_series.h"
#include "app/series_json.h"
#include "app/test_files.h"
#include "app/web_session.h"
#include "files/testfile.h"
#include "photos/pixels.h"
#include "photos/reader.h"
#include "photos/series.h"

namespace {

struct PageSeries {
  TestDescription test;
  std::string test_name;
  NullReader reader;
  bool begun = false;
  int width = 0, height = 0;  // of the open photograph
  std::vector<StationSums> sums;  // of station k at k - 1
  std::vector<bool> reduced;
  SeriesReading reading;
  bool read = false;
  std::string name;  // as the program's photo screen lists it
};

SeriesList list;
PageSeries series;
std::string message;
std::string text;

// The linear light of 8-bit RGBA pixels, w x h, as the decoders of files
// give it: a grey picture's value as it is (the page gives the grey in all
// three channels), a colour one's the sum of its channels.
LinearImage linear(const std::uint8_t* rgba, int w, int h, int grey) {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int v = 0; v < 256; v++) t[std::size_t(v)] = LinearOf8(std::uint8_t(v));
    return t;
  }();
  LinearImage out(w, h);
  const std::size_t n = std::size_t(w) * h;
  float* to = out.pixels.data();
  if (grey) {
    for (std::size_t i = 0; i < n; i++, rgba += 4) to[i] = table[rgba[0]];
  } else {
    for (std::size_t i = 0; i < n; i++, rgba += 4) to[i] = table[rgba[0]] + table[rgba[1]] + table[rgba[2]];
  }
  return out;
}

std::string size_text(int w, int h) { return std::to_string(w) + " x " + std::to_string(h) + " pixels"; }

// The folder finds names in any case, as the load panel does.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool fail(const std::string& why) {
  message = why;
  return false;
}

}  // namespace

// Reads positions.csv: the number of photographs it names (the open one and
// the stations), 0 when it is not fit (web_photos_message says why).
extern "C" EMSCRIPTEN_KEEPALIVE int web_photos_list(const char* csv) {
  list = SeriesList();
  series.read = false;
  message.clear();
  if (!ParsePositions(csv, list, &message)) return 0;
  return 1 + int(list.stations.size());
}

// The file of photograph k: 0 the open one, 1.. the stations in the list's
// order; "" beyond them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_photos_name(int k) {
  if (k == 0) return list.open.c_str();
  if (k < 1 || k > int(list.stations.size())) return "";
  return list.stations[std::size_t(k - 1)].file.c_str();
}

// The line of positions.csv that names station k (1..), for the messages.
extern "C" EMSCRIPTEN_KEEPALIVE int web_photos_line(int k) {
  if (k < 1 || k > int(list.stations.size())) return 0;
  return list.stations[std::size_t(k - 1)].line;
}

// Begins the reading against test `test_name` of the folder with the open
// photograph, w x h pixels: finds the disc, the zones and a card's openings.
extern "C" EMSCRIPTEN_KEEPALIVE int web_photos_begin(const char* test_name, const std::uint8_t* rgba, int w, int h,
                                                     int grey) {
  series = PageSeries();
  message.clear();
  ScreenState screen;
  TestFile f;
  std::string reason;
  if (!LoadTest(test_name, series.test, screen, f, reason)) return fail(std::string(test_name) + ": " + reason);
  series.test_name = test_name;
  LinearImage open = linear(rgba, w, h, grey);
  if (!series.reader.Begin(series.test, open, &message)) {
    if (message.empty()) message = "the open photograph could not be read";
    return 0;
  }
  series.begun = true;
  series.width = w;
  series.height = h;
  return 1;
}

// The reader's box in the shown picture: 0 its first column, 1 its first
// row, 2 the column and 3 the row after its last.
extern "C" EMSCRIPTEN_KEEPALIVE int web_photos_box(int i) {
  const PixelBox b = series.reader.Box();
  const int edges[4] = {b.x0, b.y0, b.x1, b.y1};
  return i >= 0 && i < 4 ? edges[i] : 0;
}

// The disc the open photograph shows and the zones of the test on it: the
// disc's centre and radius in pixels, the mirror's radius and each zone's
// effective radius in the test's unit, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_photos_layout() {
  text = series.begun ? SeriesLayoutJson(series.test, series.reader.disc()) : "";
  return text.c_str();
}

// Station k's photograph (1..), w x h pixels shown, of which `rgba` holds
// the box; `file` names it in the messages.  0 when it is not of the open
// photograph's size.
extern "C" EMSCRIPTEN_KEEPALIVE int web_photos_station(int k, const char* file, const std::uint8_t* rgba, int w,
                                                       int h, int grey) {
  message.clear();
  if (!series.begun) return fail("the open photograph is not read yet");
  if (k < 1 || k > 100000) return fail("no such station");
  if (w != series.width || h != series.height)
    return fail(std::string(file) + ": " + size_text(w, h) + ", not " + size_text(series.width, series.height) +
                ", the open photograph's size");
  const std::size_t at = std::size_t(k - 1);
  if (series.sums.size() <= at) {
    series.sums.resize(at + 1);
    series.reduced.resize(at + 1, false);
  }
  const PixelBox b = series.reader.Box();
  series.sums[at] = series.reader.Reduce(linear(rgba, b.width(), b.height(), grey));
  series.reduced[at] = true;
  return 1;
}

// The stations of `csv` (a list of the stations given so far, in their
// order) read as they stand: per zone its status and reading, as JSON; ""
// when the list is not fit or names stations not given.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_photos_progress(const char* csv) {
  text.clear();
  SeriesList so_far;
  if (!series.begun || !ParsePositions(csv, so_far, &message)) return "";
  if (so_far.stations.size() > series.sums.size() ||
      std::find(series.reduced.begin(), series.reduced.begin() + std::ptrdiff_t(so_far.stations.size()), false) !=
          series.reduced.begin() + std::ptrdiff_t(so_far.stations.size()))
    return "";
  std::vector<double> positions;
  for (const Station& s : so_far.stations) positions.push_back(s.position);
  std::vector<StationSums> sums(series.sums.begin(), series.sums.begin() + std::ptrdiff_t(positions.size()));
  text = SeriesDiagnosticsJson(series.test, series.reader.Finish(sums, positions, so_far.resolution));
  return text.c_str();
}

// The readings once every station is in: the JSON of `velmar photos --json`,
// or "" when the series could not be read (web_photos_message says why).
// The program's photo screen (Alt+P) lists the series as `name`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_photos_finish(const char* name) {
  text.clear();
  message.clear();
  series.read = false;
  const std::size_t n = list.stations.size();
  if (!series.begun || n == 0 || series.reduced.size() < n ||
      std::find(series.reduced.begin(), series.reduced.begin() + std::ptrdiff_t(n), false) !=
          series.reduced.begin() + std::ptrdiff_t(n)) {
    message = "not every station's photograph is read";
    return "";
  }
  std::vector<double> positions;
  for (const Station& s : list.stations) positions.push_back(s.position);
  std::vector<StationSums> sums(series.sums.begin(), series.sums.begin() + std::ptrdiff_t(n));
  series.reading = series.reader.Finish(sums, positions, list.resolution);
  message = SeriesProblem(series.reading, positions);
  if (!message.empty()) return "";
  series.read = true;
  series.name = name != nullptr && *name ? name : "the page's series";
  text = SeriesJson(series.test, series.reading);
  return text.c_str();
}

// What the page draws the reading with: per zone its balance at each
// station and the line fitted through it, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_photos_diagnostics() {
  text = series.read ? SeriesDiagnosticsJson(series.test, series.reading) : "";
  return text.c_str();
}

// Writes test `out` of the folder (NAME.vlm): the test the series was read
// against with the readings as set `set`, kept in the history as a save
// keeps it.  When `out` is the test in hand, the program's own test takes
// the readings too.  1 when written.
extern "C" EMSCRIPTEN_KEEPALIVE int web_photos_write(const char* out, int set) {
  message.clear();
  if (!series.read) return fail("no series is read");
  TestFile f;
  if (!NameTestFile(out, f)) return fail(std::string("not a test file name (NAME.vlm): ") + out);
  if (set < 1 || set > MaxSets) return fail("a set is 1 to " + std::to_string(MaxSets));
  // The test on the screen takes the readings with its changes, if it is
  // the one the series was read against.
  Session* hand = WebSession();
  const bool in_hand = hand != nullptr && SameName(f.name, hand->screen.Fname);
  TestFile read_against;
  NameTestFile(series.test_name, read_against);
  if (in_hand && !SameName(read_against.name, f.name))
    return fail(f.name + " is the test on the screen; the series was read against " + read_against.name);
  TestDescription d = in_hand ? hand->test : series.test;
  if (set > d.NKE + 1)
    return fail(f.name + " has " + std::to_string(d.NKE) + " set" + (d.NKE == 1 ? "" : "s") +
                "; the readings replace one of them or become set " + std::to_string(d.NKE + 1));
  PutReadings(series.reading, set, d);
  if (!WriteTestFile(d, f.name.c_str())) return fail(f.name + " could not be written");
  if (in_hand) {
    hand->test = d;
    hand->screen.Modified = 0;
  }
  return 1;
}

// Why the last step failed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_photos_message() { return message.c_str(); }

// The series the page read last, for the program's photo screen: its
// reading stands for a test of the same zones as the one it was read
// against.
PhotoSeriesSource PageSeriesAtHand() {
  PhotoSeriesSource source;
  source.list = [] { return series.read ? std::vector<std::string>{series.name} : std::vector<std::string>{}; };
  source.read = [](const std::string&, const TestDescription& test) {
    SeriesResult r;
    bool same = series.read && test.Nmask == series.test.Nmask && test.Unit == series.test.Unit;
    for (int z = 1; same && z <= test.Nmask; z++) same = test.Mask[z][2] == series.test.Mask[z][2];
    if (!series.read) r.error = "no series is read on the page";
    else if (!same) r.error = "read on the page against " + series.test_name + ", whose zones differ; read it there against this test";
    else r.reading = series.reading;
    return r;
  };
  return source;
}

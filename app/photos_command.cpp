// velmar photos DIR --test FILE.vlm: the knife readings of a test's zones
// read from a series of photographs taken behind the knife, as a table or
// JSON, written on request into a copy of the test as one of its sets, with
// pictures that show how each reading was found.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/option_values.h"
#include "app/series_json.h"
#include "app/subcommands.h"
#include "app/test_files.h"
#include "files/picture_file.h"
#include "files/testfile.h"
#include "photos/diagnostics.h"
#include "photos/series_files.h"
#include "platform/disk.h"

namespace {

constexpr const char* Name = "velmar photos";

// The words as typed. Command is handed pointers to these fields, so the object must outlive the
// parsing; ReadOptions then turns it into PhotosOptions.
struct PhotosArgs {
  std::vector<std::string> operands;
  std::string test, out, set, png;
  bool json = false;
};

// The options once checked. An empty out or png means that output was not asked for; set stays 1
// unless --set is given, which needs -o.
struct PhotosOptions {
  std::string dir, test, out, png;
  int set = 1;
  bool json = false;
};

const char* const About =
    "Reads the knife readings of a test's zones from photographs of the mirror\n"
    "taken behind the knife at a series of stations, finding each zone's null\n"
    "from the light itself.\n"
    "\n"
    "The series: a folder DIR with the photographs (PNG or JPEG, grey or colour,\n"
    "any size up to a phone's 50 megapixels, all of one size) and positions.csv,\n"
    "which lists them:\n"
    "\n"
    "    file,position\n"
    "    open.jpg,open\n"
    "    IMG_0101.jpg,12.35\n"
    "    IMG_0102.jpg,12.40\n"
    "    ...\n"
    "\n"
    "one line per photograph, in any order, its position the carriage reading\n"
    "it was taken at, in the test's unit, written to the resolution it was read\n"
    "to (12.35 read off a dial to 0.01). One photograph, position open, is taken\n"
    "with the knife withdrawn: it shows the whole face lit, gives the mirror's\n"
    "disc and evens out the camera's vignetting and uneven light.\n"
    "\n"
    "Taking the photographs: fix the camera (or the phone) behind the knife,\n"
    "looking at the mirror past the edge, and focus on the mirror; lock the\n"
    "exposure and the focus, so that every photograph is taken alike; take the\n"
    "open photograph first; then one photograph per station, moving the knife\n"
    "in small steps through each zone's null, four or more either side of it.\n"
    "With the mask card in place its openings are read; without it, every ring\n"
    "of the face is read and each zone taken at its effective radius. The test\n"
    "FILE.vlm gives the mirror, the source (moving or fixed), the unit and the\n"
    "zones; it is only read.\n"
    "\n"
    "Each reading comes with its standard error (sigma), from the scatter of the\n"
    "light about the fitted balance and from the positions' resolution. A zone\n"
    "whose null lies outside the stations is named, and nothing is written.";

// Says in one line why the command stops, and gives its exit status.
int stop(int status, const std::string& message) {
  // The message goes through %s because it can hold typed names, where a percent sign would
  // otherwise be taken as a format.
  complain(Name, "%s", message.c_str());
  return status;
}

// Checks what the words alone can tell and returns the first problem found, or an empty string.
// Whether --set fits the sets the test has must wait for RunPhotos, which loads the test.
std::string ReadOptions(const Command& c, const PhotosArgs& a, PhotosOptions& o) {
  if (a.operands.empty()) return "no series folder given (velmar photos DIR --test FILE.vlm)";
  if (a.operands.size() > 1) return "one series folder at a time, not " + std::to_string(a.operands.size());
  o.dir = a.operands[0];
  // given() tells a missing option from one typed with an empty value; each has its own message.
  if (!c.given("--test")) return "--test FILE.vlm is needed: the test whose zones the photographs show";
  if (a.test.empty()) return "--test needs a test file";
  o.test = a.test;
  o.json = a.json;
  if (c.given("-o")) {
    TestFile f;
    // f is filled only to check the name; o.out keeps the path as typed.
    if (!NameTestFile(a.out, f)) return "-o needs a test file's name (NAME.vlm), not '" + Shown(a.out) + "'";
    o.out = a.out;
  }
  if (c.given("--set")) {
    double v = 0;
    std::string problem = RangeProblem("--set", a.set, 1, false, MaxSets, "", &v);
    // RangeProblem lets 2.5 through because it lies between the bounds, so the comparison with
    // floor refuses it; 2e0 passes both and becomes 2. The conversion to int below is therefore
    // exact.
    if (problem.empty() && v != std::floor(v)) problem = "--set needs a whole number, not " + Shown(a.set);
    if (!problem.empty()) return problem;
    if (!c.given("-o")) return "--set says which set -o writes; give -o OUT.vlm too";
    o.set = int(v);
  }
  if (c.given("--png")) {
    if (a.png.empty()) return "--png needs a folder";
    o.png = a.png;
  }
  return "";
}

const char* unit_name(const TestDescription& d) { return d.Unit != 0 ? "in" : "mm"; }


// Prints the series, the disc and one row per zone. The lowest and highest station come from
// dereferenced iterators, so s.positions must not be empty; RunPhotos calls this only once
// result.ok() holds.
void PrintTable(const PhotosOptions& o, const TestDescription& d, const FolderSeries& s) {
  const SeriesReading& r = s.result.reading;
  const char* u = unit_name(d);
  std::printf("%s: %zu stations from %.10g to %.10g %s, positions to %.10g %s; the open photograph %s\n",
              o.dir.c_str(), s.list.stations.size(), *std::min_element(s.positions.begin(), s.positions.end()),
              *std::max_element(s.positions.begin(), s.positions.end()), u, s.list.resolution, u, s.list.open.c_str());
  std::printf("Disc: centre %.2f, %.2f, radius %.2f pixels; %s\n\n", r.disc.cx, r.disc.cy, r.disc.radius,
              r.card ? "read through the mask card's openings" : "read on the rings of the face");
  const bool in = d.Unit != 0;
  std::printf("Zone   Radius    Reading      Sigma  Stations\n");
  for (const ZoneReading& z : r.zones) {
    // An inch is 25.4 mm, so the inch columns carry one more decimal: a reading of 12.35 shows as
    // 12.3500 in mm and 12.35000 in inches. Both formats take the same arguments in the same
    // order.
    std::printf(in ? "%4d %8.4f %10.5f %10.5f %9d" : "%4d %8.3f %10.4f %10.4f %9d", z.zone, z.radius, z.reading,
                z.sigma, z.stations);
    if (z.status != ZoneStatus::Read) std::printf("  %s", ZoneStatusWord(z.status).c_str());
    std::printf("\n");
  }
  std::printf("\nReadings in %s, on the carriage's own scale; sigma, each reading's standard error.\n", d.Unit != 0 ? "inches" : "millimetres");
}

void PrintJson(const TestDescription& d, const FolderSeries& s) {
  std::printf("%s\n", SeriesJson(d, s.result.reading).c_str());
}

// The test as read, with the readings as set `set`.
bool WriteReadings(const PhotosOptions& o, TestDescription d, const FolderSeries& s, std::string& reason) {
  // d is this function's own copy, so the readings go into the text written while the caller's
  // test stays as loaded.
  PutReadings(s.result.reading, o.set, d);
  WriteResult written = WriteWholeFile(o.out.c_str(), TestFileText(d));
  if (written != WriteResult::Written) {
    reason = "cannot write " + o.out + ": " + WriteProblem(written, errno);
    return false;
  }
  return true;
}

bool WritePictures(const PhotosOptions& o, const TestDescription& d, const FolderSeries& s, std::string& reason) {
  if (!MakeFolders(o.png)) {
    reason = "cannot make the folder " + o.png;
    return false;
  }
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> pictures;
  pictures.emplace_back("open.png", OpenPicture(s.open, d, s.result.reading));
  for (const ZoneReading& z : s.result.reading.zones)
    pictures.emplace_back("zone" + std::to_string(z.zone) + ".png", BalancePicture(z, d));
  for (const auto& [name, png] : pictures) {
    std::string path = o.png + "/" + name;
    if (!WritePicture(path, png)) {
      reason = "cannot write " + path;
      return false;
    }
  }
  return true;
}

// Takes the steps in order: options, test, series, standard output, pictures, then the copy of the
// test. A failure ends the run there, so a picture that cannot be written leaves the copy
// unwritten, though the table or JSON is already printed.
int RunPhotos(const Command& c, const PhotosArgs& a) {
  PhotosOptions o;
  std::string problem = ReadOptions(c, a, o);
  if (!problem.empty()) return stop(ExitUsage, problem);
  TestDescription d;
  ScreenState screen;
  TestFile f;
  std::string reason;
  if (!LoadTest(o.test, d, screen, f, reason)) return stop(ExitFailed, o.test + ": " + reason);
  // NKE counts the sets the test has. With NKE 2, sets 1 and 2 can be replaced, 3 is added and 4
  // is refused, since it would leave a gap. The default of 1 passes even for a test without sets.
  if (o.set > d.NKE + 1)
    return stop(ExitUsage, "--set " + std::to_string(o.set) + ": " + o.test + " has " + std::to_string(d.NKE) +
                               " set" + (d.NKE == 1 ? "" : "s") + "; the readings replace one of them or become set " +
                               std::to_string(d.NKE + 1));
  auto s = std::make_unique<FolderSeries>();
  ReadSeriesFolder(o.dir, d, s.get());
  if (!s->result.ok()) return stop(ExitFailed, o.dir + ": " + s->result.error);
  if (o.json) PrintJson(d, *s);
  else PrintTable(o, d, *s);
  if (!o.png.empty() && !WritePictures(o, d, *s, reason)) return stop(ExitFailed, reason);
  if (!o.out.empty()) {
    if (!WriteReadings(o, d, *s, reason)) return stop(ExitFailed, reason);
    // Left out with --json, so that standard output holds the JSON object and nothing after it.
    if (!o.json) std::printf("Readings written to %s as set %d.\n", o.out.c_str(), o.set);
  }
  return ExitDone;
}

}  // namespace

// Declares the options and returns the function that runs the command. Command gets raw pointers
// into a, and the lambda's copy of the shared pointer keeps those fields alive until the run. c is
// captured by reference, so it must outlive the returned function, which still asks it what was
// given.
SubcommandRun photos_command(Command& c) {
  auto a = std::make_shared<PhotosArgs>();
  c.usage("velmar photos DIR --test FILE.vlm [options]", About);
  c.operands(&a->operands);
  c.value("--test", "FILE.vlm", "the test the photographs are of (only read)", &a->test);
  c.flag("--json", "one JSON object: the zones' readings, sigmas and stations, the disc", &a->json);
  c.value("-o", "OUT.vlm", "a copy of the test with the readings as a set (FILE.vlm only if named)", &a->out);
  c.value("--set", "N", "the set of OUT.vlm the readings become, 1 to 4 (1)", &a->set);
  c.value("--png", "DIR", "DIR/open.png, the disc and zones; DIR/zoneN.png, each balance and its null", &a->png);
  return [&c, a] { return RunPhotos(c, *a); };
}

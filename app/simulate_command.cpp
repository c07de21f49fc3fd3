// velmar simulate: the views of the knife-edge test of a test's mirror, as
// pictures, one at a station or a series for the photo reader.
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/option_values.h"
#include "app/subcommands.h"
#include "app/test_files.h"
#include "files/output.h"
#include "optics/series.h"
#include "optics/view.h"
#include "platform/png_write.h"

namespace {

constexpr const char* Name = "velmar simulate";

const char* const About =
    "Renders what the tester sees behind the knife, from the surface the test's readings\n"
    "reduce to (the sets averaged, or --set N) or, with --ideal, the desired conic where\n"
    "the reduction's best fit places it. Rays are traced exactly from the test's source\n"
    "(moving with the knife or fixed) to the mirror and back to the knife's plane; the\n"
    "picture is in linear light, written as an 8-bit grey sRGB PNG, square, the mirror's\n"
    "disc centred and 0.9 of the side across, seen from behind the knife.\n"
    "Stations and knife positions are in the test's unit, on the scale of set 1's\n"
    "readings: a perfect mirror's zone balances at its own reading. The knife edge is\n"
    "vertical and enters from the left (it covers what lands left of it), so inside the\n"
    "centre of curvature the shadow comes in from the left. A Ronchi grating has bars\n"
    "and gaps of equal width, a line's edge at the knife's position.\n"
    "--series DIR writes DIR/open.png (the knife withdrawn), views at stations around\n"
    "every zone's null (nine per zone on a round step, finer for the outer zones, all\n"
    "within the travel over which the zone's two halves still differ) and\n"
    "DIR/positions.csv: the header file,position, then open.png,open and one row per\n"
    "view, the layout velmar photos reads. DIR is made if need be.";

// The options as typed. The command line writes into these fields, and ReadRequest turns them into
// numbers afterwards.
struct SimulateArgs {
  std::vector<std::string> files;
  std::string station, knife, ronchi, set, slit, pinhole, size, out, series;
  bool open = false, mask = false, ideal = false;
};

// What a command line asks for, read and checked.
struct SimulateRequest {
  std::string file;
  ViewSettings view;
  // The default station is a zone's null, which is known only once the optics are prepared, so
  // RunSimulate needs to know whether to fill it in.
  bool station_given = false;
  std::string out, series;
};

// Returns the status it is given, so a caller can report and leave in one statement. The message
// goes through "%s" so that a percent sign in a file name is printed as it stands.
int Stop(int status, const std::string& message) {
  complain(Name, "%s", message.c_str());
  return status;
}

// A whole number from low to high, as `what` says ("16 to 8192 pixels").
std::string WholeProblem(const std::string& option, const std::string& text, int low, int high,
                         const std::string& what, int* n) {
  double x;
  std::string problem = NumberProblem(option, text, &x);
  if (!problem.empty()) return problem;
  // The range is checked before the cast, which is undefined for a value that does not fit an int.
  // 512.5 differs from its floor and is refused, and so is a NaN, which equals nothing. On a
  // refusal *n keeps its value.
  if (x != std::floor(x) || x < low || x > high) return option + " must be " + what + ", not " + Shown(text);
  *n = static_cast<int>(x);
  return "";
}

// Returns the first problem found, or an empty string when r is complete. Options that exclude
// each other are settled first, then the numbers are read. What depends on the test itself, such
// as how many sets it has, is left to RunSimulate.
std::string ReadRequest(const Command& c, const SimulateArgs& a, SimulateRequest& r) {
  if (a.files.size() != 1) return a.files.empty() ? "names no test (FILE.vlm)" : "takes one test, not " + std::to_string(a.files.size());
  r.file = a.files[0];
  // Equal means both given or neither, and one message serves for both.
  if (c.given("-o") == c.given("--series")) return "needs -o OUT.png or --series DIR (one of them)";
  if (c.given("--series")) {
    for (const char* o : {"--station", "--ronchi", "--open"})
      if (c.given(o)) return std::string(o) + " does not go with --series, which takes its own stations";
    // Trailing slashes are dropped because WriteSeries adds its own: "views//" becomes "views",
    // while "/" alone is kept.
    r.series = a.series;
    while (r.series.size() > 1 && r.series.back() == '/') r.series.pop_back();
    if (r.series.empty()) return "--series needs the name of a folder";
  } else {
    r.out = a.out;
    if (r.out.empty()) return "-o needs the name of a file";
  }
  if (c.given("--open") && c.given("--ronchi")) return "--open and --ronchi do not go together";
  // Both options fill source_width, so the second read would overwrite the first.
  if (c.given("--slit") && c.given("--pinhole")) return "--slit and --pinhole do not go together";
  ViewSettings& v = r.view;
  std::string problem;
  if (c.given("--station")) {
    problem = NumberProblem("--station", a.station, &v.station);
    r.station_given = true;
  }
  // From here each option is read only while there is no problem, so the first message is not
  // overwritten by a later success.
  if (problem.empty() && c.given("--knife")) problem = NumberProblem("--knife", a.knife, &v.knife);
  if (problem.empty() && c.given("--ronchi")) {
    problem = RangeProblem("--ronchi", a.ronchi, 1, false, 2000, "lines per inch", &v.lpi);
    v.kind = ViewKind::Ronchi;
  }
  if (problem.empty() && c.given("--slit"))
    problem = RangeProblem("--slit", a.slit, 0, true, 5, "mm", &v.source_width);
  if (problem.empty() && c.given("--pinhole")) {
    problem = RangeProblem("--pinhole", a.pinhole, 0, true, 5, "mm", &v.source_width);
    v.source = SourceShape::Pinhole;
  }
  if (problem.empty() && c.given("--size"))
    problem = WholeProblem("--size", a.size, MinViewSize, MaxViewSize, "a whole number of pixels from 16 to 8192", &v.size);
  // This bound is only the most sets a test can have; RunSimulate compares the number with the
  // sets of the loaded test. The message spells the limits out, so it must change together with
  // MaxSets.
  if (problem.empty() && c.given("--set")) problem = WholeProblem("--set", a.set, 1, MaxSets, "a set of readings, 1 to 4", &v.surface.set);
  if (a.open) v.kind = ViewKind::Open;
  v.mask = a.mask;
  v.surface.ideal = a.ideal;
  return problem;
}

bool IsFolder(const std::string& path) { return LookAt(path.c_str()).kind == FileKind::Folder; }

// The view as an 8-bit grey PNG.
std::vector<std::uint8_t> PictureOf(const LinearImage& image) {
  // Callers take an empty result as a picture that could not be made.
  std::vector<std::uint8_t> grey = Srgb8Pixels(image);
  return png_of_grey(grey.data(), image.width, image.height);
}

// The shortest decimal that reads back as v.
std::string Shortest(double v) {
  char text[32];
  // Without a format or precision to_chars gives the fewest digits that read back as the same
  // double, 0.1 as "0.1". It writes no terminator, hence the string from two pointers.
  auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

// The series as one batch: each file whole, all made durable together.
int WriteSeries(const OpticalTest& t, const SimulateRequest& r) {
  Series s = RenderSeries(t, r.view);
  std::string dir = r.series + "/";
  WriteBatch batch;
  // Adds one file to the batch and says why if that fails. Every failure here returns before
  // Commit is reached, so the batch is committed only when all the pictures and the table are in
  // it.
  auto add = [&](const std::string& name, std::string_view bytes, OutputKind kind) {
    std::string why = bytes.empty() ? "cannot make " + dir + name : AddOutput(batch, dir + name, bytes, kind);
    if (!why.empty()) Stop(ExitFailed, why);
    return why.empty();
  };
  if (!add("open.png", Bytes(PictureOf(s.open)), OutputKind::Png)) return ExitFailed;
  std::string csv = "file,position\nopen.png,open\n";
  // All numbers get the same width, so the names sort in the order of the views: 999 views run
  // from view-001 to view-999, 1000 from view-0001 to view-1000.
  int width = s.views.size() < 1000 ? 3 : 4;
  for (std::size_t k = 0; k < s.views.size(); k++) {
    char name[32];
    // The star takes the width from the int argument before the number. Even a number of 20 digits
    // fits: 5 + 20 + 4 characters and the terminator make 30.
    std::snprintf(name, sizeof name, "view-%0*zu.png", width, k + 1);
    if (!add(name, Bytes(PictureOf(s.views[k].image)), OutputKind::Png)) return ExitFailed;
    // The shortest exact form, so the table reads back as the very position the view was rendered
    // at.
    csv += std::string(name) + "," + Shortest(s.views[k].position) + "\n";
  }
  if (!add("positions.csv", csv, OutputKind::Csv)) return ExitFailed;
  // The loop goes through all outcomes instead of stopping at the first failure, so each file that
  // was not written gets its own message.
  int status = ExitDone;
  for (const WriteBatch::Outcome& o : batch.Commit())
    if (o.result != WriteResult::Written)
      status = Stop(ExitFailed, OutputProblem(o.path, OutputKind::Png, o.result, o.error));
  if (status != ExitDone) return status;
  std::printf("%s: open.png, %zu views from %s to %s, positions.csv\n", r.series.c_str(), s.views.size(),
              Shortest(s.views.front().position).c_str(), Shortest(s.views.back().position).c_str());
  return ExitDone;
}

// Goes from the cheap checks to the costly work: the command line, the place of the output, the
// test, its optics, and only then the rendering. Each step that fails reports through Stop and
// returns its status, ExitUsage for a wrong request and ExitFailed for the rest.
int RunSimulate(const Command& c, const SimulateArgs& a) {
  SimulateRequest r;
  std::string problem = ReadRequest(c, a, r);
  if (!problem.empty()) return Stop(ExitUsage, problem);
  // The series' folder is made, if need be, only once the test has given
  // its optics: a refused run leaves nothing behind.
  const bool series = !r.series.empty();
  const std::string& target = series ? r.series : r.out;
  // Looked up in either case, but the answer counts only with --series.
  FileKind there = LookAt(r.series.c_str()).kind;
  if (series && there != FileKind::None && there != FileKind::Folder)
    return Stop(ExitFailed, r.series + " is a file, not a folder");
  // The folder that is to hold the output must exist, for a series too unless its own folder is
  // already there.
  if (!IsFolder(FolderOf(target)) && !(series && there == FileKind::Folder))
    return Stop(ExitFailed, "no such folder: " + FolderOf(target));
  // Asked before the test is loaded and traced, so that a name that cannot be used is refused
  // early. A series has had its folder checked above.
  if (std::string why = series ? "" : OutputRefusal(r.out, OutputKind::Png); !why.empty())
    return Stop(ExitFailed, why);

  auto test = std::make_unique<TestDescription>();
  auto screen = std::make_unique<ScreenState>();
  TestFile f;
  std::string reason;
  if (!LoadTest(r.file, *test, *screen, f, reason)) return Stop(ExitFailed, r.file + ": " + reason);
  // A count below 1 is taken as one set, so --set 1 passes and --set 2 is refused.
  int sets = test->NKE < 1 ? 1 : test->NKE;
  if (r.view.surface.set > sets)
    return Stop(ExitUsage, "--set " + std::to_string(r.view.surface.set) + ", but " + r.file + " has " +
                               std::to_string(sets) + (sets == 1 ? " set" : " sets"));
  OpticalTest t;
  OpticsFault fault = PrepareOptics(*test, r.view.surface, &t);
  // The view is checked only against optics that were prepared without a fault; the first fault
  // found is the one reported.
  if (fault == OpticsFault::None) fault = CheckView(t, r.view);
  if (fault != OpticsFault::None) return Stop(ExitFailed, r.file + ": " + OpticsFaultText(fault));
  if (series) {
    if (!MakeFolders(r.series)) return Stop(ExitFailed, "cannot make the folder " + r.series + ": " + std::strerror(errno));
    return WriteSeries(t, r);
  }

  // The middle zone, counted from 1: the third of five, and the second of four as the division
  // rounds down.
  if (!r.station_given) r.view.station = ZoneNull(t, (t.zones + 1) / 2);
  std::vector<std::uint8_t> png = PictureOf(RenderView(t, r.view));
  if (png.empty()) return Stop(ExitFailed, "cannot make the picture " + r.out);
  std::string why = WriteOutput(r.out, Bytes(png), OutputKind::Png);
  return why.empty() ? ExitDone : Stop(ExitFailed, why);
}

}  // namespace

SubcommandRun simulate_command(Command& c) {
  // The options are filled in after this function has returned, through the pointers handed to c
  // below. The returned function shares ownership of them and so keeps them alive until the run; c
  // itself is held by reference and must outlive it.
  auto a = std::make_shared<SimulateArgs>();
  c.usage("velmar simulate FILE.vlm [options] -o OUT.png\nvelmar simulate FILE.vlm [options] --series DIR", About);
  c.operands(&a->files);
  // The default in brackets is only help text. The value used comes from ViewSettings or, for the
  // station, from RunSimulate, so a changed default has to be changed here as well.
  c.value("--station", "S", "the knife's carriage reading (the middle zone's null)", &a->station);
  c.value("--knife", "X", "the knife edge's lateral position from the axis (0)", &a->knife);
  c.value("--ronchi", "LPI", "a Ronchi grating of 1 to 2000 lines per inch for the knife", &a->ronchi);
  c.flag("--open", "the knife withdrawn: the whole face lit", &a->open);
  c.flag("--mask", "the test's Couder mask card in front of the mirror", &a->mask);
  c.flag("--ideal", "the desired conic instead of the measured surface", &a->ideal);
  c.value("--set", "N", "the surface of set N alone (the sets averaged)", &a->set);
  c.value("--slit", "MM", "a slit source MM wide, above 0 and at most 5 (0.02)", &a->slit);
  c.value("--pinhole", "MM", "a round source MM across instead of the slit", &a->pinhole);
  c.value("--size", "PX", "the picture's side, 16 to 8192 pixels (512)", &a->size);
  c.value("-o", "OUT.png", "the view; a picture of that name is replaced whole", &a->out);
  c.value("--series", "DIR", "open.png, the views and positions.csv in the folder DIR", &a->series);
  return [&c, a] { return RunSimulate(c, *a); };
}

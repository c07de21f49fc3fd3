// velmar compare: the surface errors of several tests of one mirror on one
// plot, with a table of their figures; with --history, every kept version
// of one test and the progress of its figures.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "analysis/mask.h"
#include "analysis/reduce.h"
#include "app/bessel.h"
#include "app/command_line.h"
#include "app/command.h"
#include "app/subcommands.h"
#include "app/test_files.h"
#include "core/session.h"
#include "files/history.h"
#include "files/output.h"
#include "files/testname.h"
#include "platform/graphics.h"
#include "platform/png_write.h"
#include "screens/compare_plot.h"
#include "ui/numtext.h"

namespace {

constexpr const char* Name = "velmar compare";

// Tests whose diameter or radius of curvature differ by more than this
// fraction are of different mirrors.
constexpr double SameMirror = 0.01;

struct Row {
  std::string path;
  int place = 0;  // among saves of the same second
  ComparedTest shown;
  double R = 0;   // radius of curvature, mm
  double pv = 0;  // waves
  double eer = 0;
};

std::string DateText(std::time_t when) {
  char S[32];
  std::tm tm{};
  localtime_r(&when, &tm);
  std::strftime(S, sizeof S, "%Y-%m-%d %H:%M", &tm);
  return S;
}

// Reads and reduces one test at its best focus; false with the reason.  A
// version of a history stands at the time of its save.
bool ReduceRow(const std::string& path, const std::string& label, Session& t, Row& row,
               std::string& reason, const TestVersion* version = nullptr) {
  t = Session{};
  TestFile f;
  if (!LoadTest(FindTestFile(path), t.test, t.screen, f, reason)) return false;
  const Reduction& r = t.reduction;
  LoadBesselFile(t.reduction, (f.folder + "bessel.dat").c_str());
  Figures fig;
  ReduceTest(t.test, t.reduction, FocusChoice{}, &fig);
  // A version named on the command line stands at the time of its name.
  TestVersion named;
  if (version == nullptr && ReadVersionName(f.name, &named)) version = &named;
  std::time_t when = version != nullptr ? version->when : f.date;
  row.place = version != nullptr ? version->place : 0;
  row.path = path;
  row.shown.name = label.empty() ? f.name : label;
  row.shown.date = DateText(when);
  row.shown.time = static_cast<double>(when);
  row.shown.wrms = r.WRMS;
  row.shown.strehl = r.Strehl;
  row.shown.D = fig.D;
  std::copy(r.Xpoint, r.Xpoint + Npoint + 1, row.shown.Xpoint);
  std::copy(r.dz, r.dz + Npoint + 1, row.shown.dz);
  row.R = fig.R;
  row.pv = PeakToValleyWaves(r);
  row.eer = r.EER;
  return true;
}

// A version whose readings are all zero, as `mask --test` writes a new
// test, has none yet.
bool HasReadings(const TestDescription& d) {
  int sets = std::clamp(d.NKE, 1, MaxSets);
  for (int z = 1; z <= ZoneCount(d); z++)
    for (int k = 0; k < sets; k++)
      if (d.KEdata[z][k] != 0) return true;
  return false;
}

bool Differ(double a, double b) { return std::fabs(a - b) > SameMirror * std::fabs(a); }

// The first test of another mirror than the first one, or null.
const Row* OtherMirror(const std::vector<Row>& rows) {
  for (const Row& r : rows)
    if (Differ(rows[0].shown.D, r.shown.D) || Differ(rows[0].R, r.R)) return &r;
  return nullptr;
}

std::string Digits(double v) {
  char S[32];
  gcvt_text(v, 3, S, sizeof S);
  return S;
}

void PrintTable(const std::vector<Row>& rows) {
  int width = 4;
  for (const Row& r : rows) width = std::max(width, static_cast<int>(r.path.size()));
  std::printf("%-*s  %-16s  %-12s %-10s %-8s %s\n", width, "test", "date", "weighted RMS", "P-V",
              "Strehl", "encircled energy");
  for (const Row& r : rows)
    std::printf("%-*s  %-16s  %-12s %-10s %-8s %s\n", width, r.path.c_str(), r.shown.date.c_str(),
                WaveFraction(r.shown.wrms).c_str(), WaveFraction(r.pv).c_str(),
                Digits(r.shown.strehl).c_str(), Digits(r.eer).c_str());
}

// The versions of the test at `path` (NAME.vlm, or NAME): its history,
// oldest first, then the current file.
std::vector<TestVersion> HistoryFiles(const std::string& path, std::string& stem) {
  std::string folder, name = path;
  std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    folder = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
  }
  stem = TestStem(name);
  return TestVersions(folder, stem);
}

std::string ProgressName(const std::string& png) {
  std::string base = png;
  if (base.size() > 4 && strcasecmp(base.c_str() + base.size() - 4, ".png") == 0)
    base.resize(base.size() - 4);
  return base + "-progress.png";
}

using Plot = void (*)(ScreenState&, const std::vector<ComparedTest>&, const char*, const char*);

bool Draw(const std::string& path, ScreenState& s, const std::vector<ComparedTest>& shown,
          const char* title, const std::string& name, Plot plot) {
  initgraph();
  plot(s, shown, title, name.c_str());
  std::string problem = WriteOutput(path, Bytes(png_of_screen(framebuffer())), OutputKind::Png);
  if (problem.empty()) return true;
  complain(Name, "%s", problem.c_str());
  return false;
}

// The command line as typed.
struct CompareArgs {
  std::vector<std::string> files;
  std::string out, history;
};

int RunCompare(const Command& c, const CompareArgs& a) {
  std::vector<std::string> files = a.files;
  const std::string& out = a.out;
  std::string history = a.history;
  if (c.given("--history") && history.empty()) {
    complain(Name, "--history needs a test name");
    return ExitUsage;
  }
  if (c.given("-o") && out.empty()) {
    complain(Name, "-o needs a file name");
    return ExitUsage;
  }
  if (!history.empty() && !files.empty()) {
    complain(Name, "--history takes one test name and no other files");
    return ExitUsage;
  }
  // No picture replaces a test or a file of another kind.
  for (const std::string& picture : {out, history.empty() ? std::string() : ProgressName(out)}) {
    if (out.empty() || picture.empty()) continue;
    std::string why = OutputRefusal(picture, OutputKind::Png);
    if (!why.empty()) {
      complain(Name, "%s", why.c_str());
      return ExitFailed;
    }
  }
  std::string stem;
  std::vector<TestVersion> versions;
  if (!history.empty()) {
    versions = HistoryFiles(history, stem);
    for (const TestVersion& v : versions) files.push_back(v.path);
    if (files.empty()) {
      complain(Name, "no versions of %s: no .velmar/history/%s/ nor %s.vlm", history.c_str(),
               stem.c_str(), stem.c_str());
      return ExitFailed;
    }
  } else if (files.size() < 2) {
    complain(Name, "two or more test files to compare (velmar compare --help)");
    return ExitUsage;
  }

  auto t = std::make_unique<Session>();
  std::vector<Row> rows;
  int status = ExitDone;
  int unread = 0;  // versions of the history without readings, left out
  for (std::size_t k = 0; k < files.size(); k++) {
    const std::string& path = files[k];
    Row row;
    std::string reason;
    const TestVersion* version = versions.empty() ? nullptr : &versions[k];
    if (ReduceRow(path, history.empty() ? "" : stem, *t, row, reason, version)) {
      if (!history.empty() && !HasReadings(t->test)) unread++;
      else rows.push_back(row);
    } else {
      complain(Name, "%s: %s", path.c_str(), reason.c_str());
      status = ExitFailed;
    }
  }
  if (rows.empty() && unread > 0)
    complain(Name, "no version of %s has readings yet", stem.c_str());
  if (rows.empty()) return ExitFailed;
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.shown.time != b.shown.time ? a.shown.time < b.shown.time : a.place < b.place;
  });
  if (const Row* other = OtherMirror(rows)) {
    complain(Name,
             "%s and %s are tests of different mirrors (diameter %g and %g mm, radius of "
             "curvature %g and %g mm)",
             rows[0].path.c_str(), other->path.c_str(), rows[0].shown.D, other->shown.D, rows[0].R,
             other->R);
    return ExitFailed;
  }
  PrintTable(rows);
  if (unread > 0)
    std::printf("Left out %d version%s without readings.\n", unread, unread > 1 ? "s" : "");
  if (out.empty()) return status;

  // The newest tests when there are more than one picture holds.
  std::vector<ComparedTest> shown;
  std::size_t skip = rows.size() > MaxCurves ? rows.size() - MaxCurves : 0;
  for (std::size_t k = skip; k < rows.size(); k++) shown.push_back(rows[k].shown);
  if (skip > 0) std::printf("The plot shows the %d newest of the %zu tests.\n", MaxCurves, rows.size());
  std::string name = history.empty() ? std::to_string(rows.size()) + " tests" : stem;
  if (!Draw(out, t->screen, shown, " Surface Error Comparison -- ", name, plot_comparison))
    return ExitFailed;
  if (history.empty()) return status;
  std::vector<ComparedTest> all;
  for (const Row& r : rows) all.push_back(r.shown);
  if (!Draw(ProgressName(out), t->screen, all, " Figuring Progress -- ", name, plot_progress))
    return ExitFailed;
  return status;
}

}  // namespace

SubcommandRun compare_command(Command& c) {
  auto a = std::make_shared<CompareArgs>();
  c.usage("velmar compare A.vlm B.vlm... [-o FILE.png]\nvelmar compare --history NAME [-o FILE.png]",
          "Prints name, date, weighted RMS, P-V, Strehl and encircled energy of each test,\n"
          "oldest first; -o draws their surface errors on one plot.  --history takes the\n"
          "versions of NAME.vlm kept in .velmar/history/NAME/ and the current file, and\n"
          "also draws FILE-progress.png, their weighted RMS and Strehl against time.");
  c.operands(&a->files);
  c.value("-o", "FILE.png", "the plot of the surface errors", &a->out);
  c.value("--history", "NAME", "the kept versions of NAME.vlm and the current file", &a->history);
  return [&c, a] { return RunCompare(c, *a); };
}

// velmar compare: the surface errors of several tests of one mirror on one
// plot, with a table of their figures; with --history, every kept version
// of one test and the progress of its figures.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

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
#include "files/picture_file.h"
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

// The time a history version was saved, from its name YYYYmmdd-HHMMSS, and
// its place among saves in the same second (1, then 2, 3 ... for the names
// with -2, -3); false for another name.
bool VersionTime(const std::string& name, std::time_t* when, int* place) {
  std::tm tm{};
  int n = 0;
  if (std::sscanf(name.c_str(), "%4d%2d%2d-%2d%2d%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &n) != 6 || n != 15)
    return false;
  int suffix = 1;
  if (name.size() > 15 && (std::sscanf(name.c_str() + 15, "-%d%n", &suffix, &n) != 1 ||
                           15 + static_cast<std::size_t>(n) != name.size() || suffix < 2))
    return false;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return false;
  *when = t;
  *place = suffix;
  return true;
}

std::string DateText(std::time_t when) {
  char S[32];
  std::tm tm{};
  localtime_r(&when, &tm);
  std::strftime(S, sizeof S, "%Y-%m-%d %H:%M", &tm);
  return S;
}

// Reads and reduces one test at its best focus; false with the reason.
bool ReduceRow(const std::string& path, const std::string& label, Session& t, Row& row,
               std::string& reason) {
  t = Session{};
  TestFile f;
  if (!LoadTest(FindTestFile(path), t.test, t.screen, f, reason)) return false;
  const Reduction& r = t.reduction;
  LoadBesselFile(t.reduction, (f.folder + "bessel.dat").c_str());
  Figures fig;
  ReduceTest(t.test, t.reduction, FocusChoice{}, &fig);
  std::time_t when = f.date;
  VersionTime(f.stem, &when, &row.place);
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

// The history versions of the test at `path` (NAME.vlm, or NAME), oldest
// name first, then the current file when there is one.
std::vector<std::string> HistoryFiles(const std::string& path, std::string& stem) {
  std::string folder, name = path;
  std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    folder = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
  }
  if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".vlm") == 0)
    name.resize(name.size() - 4);
  stem = name;
  std::vector<std::string> files;
  std::string dir = folder + ".velmar/history/" + name;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n[0] != '.' && strcasecmp(n.c_str() + n.size() - 4, ".vlm") == 0)
        files.push_back(dir + "/" + n);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  struct stat st;
  std::string current = folder + name + ".vlm";
  if (stat(current.c_str(), &st) == 0) files.push_back(current);
  return files;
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
  if (WritePicture(path, png_of_screen(framebuffer()))) return true;
  complain(Name, "cannot write %s", path.c_str());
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
  std::string stem;
  if (!history.empty()) {
    files = HistoryFiles(history, stem);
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
  for (const std::string& path : files) {
    Row row;
    std::string reason;
    if (ReduceRow(path, history.empty() ? "" : stem, *t, row, reason)) {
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

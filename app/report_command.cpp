// velmar report FILE.vlm...: each test reduced as the analysis screens do on
// entry, its report written beside it as F8 writes it, and on request its
// results as JSON and CSV, its screens as PNG pictures and the uncertainty
// of its figures.
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/clear_aperture.h"
#include "analysis/conic_fit.h"
#include "analysis/disagreement.h"
#include "analysis/fixed_source.h"
#include "analysis/reduce.h"
#include "analysis/tolerance.h"
#include "analysis/uncertainty.h"
#include "analysis/zone_table.h"
#include "app/bessel.h"
#include "app/command_line.h"
#include "app/option_values.h"
#include "app/screen_pictures.h"
#include "app/subcommands.h"
#include "app/test_files.h"
#include "core/session.h"
#include "files/export.h"
#include "files/output.h"
#include "files/report.h"
#include "platform/graphics.h"
#include "platform/png_write.h"
#include "ui/numtext.h"

namespace {

constexpr const char* Name = "velmar report";

// The command line as typed.
struct ReportArgs {
  std::vector<std::string> files;
  std::string offset, obstruction, png, noise, tolerance;
  bool csv = false, json = false, uncertainty = false, quiet = false, exact_fixed = false;
};

struct ReportOptions {
  FocusChoice focus;
  ScreenTyping typing;
  std::string png_dir;
  bool csv = false, json = false, uncertainty = false, quiet = false, exact_fixed = false;
  double noise_mm = 0;
  double tolerance_pv = ClassicTolerancePV;
  std::vector<std::string> files;
};

// The most reading noise --noise takes, mm: ten times the scatter of a
// careless tester's readings.
constexpr double MostNoiseMm = 1;

// The keys that type `v`, given as `text`, into an entry field of the
// analysis screens, which keeps FieldChars characters: the text itself when
// it fits, else the shortest text that reads back as v (-.3847 for
// -0.3847).  Empty when none fits.
std::string FieldTyping(const std::string& text, double v) {
  if (text.size() <= FieldChars) return text;
  std::string best;
  for (std::chars_format format : {std::chars_format::general, std::chars_format::scientific}) {
    char buf[40];
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, v, format).ptr);
    std::size_t zero = s[0] == '-' ? 1 : 0;
    if (s.compare(zero, 2, "0.") == 0) s.erase(zero, 1);
    std::size_t e = s.find('e');
    if (e != std::string::npos) {
      if (s[e + 1] == '+') s.erase(e + 1, 1);
      std::size_t digits = s[e + 1] == '-' ? e + 2 : e + 1;
      while (s.size() > digits + 1 && s[digits] == '0') s.erase(digits, 1);
    }
    double back;
    if (s.size() <= FieldChars && read_number(s.c_str(), &back) && back == v &&
        (best.empty() || s.size() < best.size()))
      best = s;
  }
  return best;
}

// The criterion of the tolerance bands, P-V waves, as 1/N or a decimal
// number of waves, from 1/1000 to 1 wave; empty when fit, else what is
// wrong.
std::string ToleranceProblem(const std::string& text, double* pv) {
  double v = 0;
  bool fraction = text.rfind("1/", 0) == 0;
  bool read = ReadDecimal(fraction ? text.substr(2) : text, &v);
  if (fraction) v = read && v > 0 ? 1 / v : 0;
  if (!read || !(v >= 1e-3 && v <= 1))
    return "--tolerance must be a P-V wavefront error from 1/1000 to 1 wave, as 1/4 or 0.25, not " +
           Shown(text);
  *pv = v;
  return "";
}

// The options of the command line; empty when they are fit, else what is
// wrong.
std::string ReadOptions(const Command& c, const ReportArgs& a, ReportOptions& o) {
  std::string problem;
  double v = 0;
  if (c.given("--offset")) {
    problem = NumberProblem("--offset", a.offset, &v);
    if (!problem.empty()) return problem;
    o.focus.at_best = false;
    o.focus.offset = v;
    o.typing.offset = FieldTyping(a.offset, v);
  }
  if (c.given("--obstruction")) {
    problem = RangeProblem("--obstruction", a.obstruction, 0, false, 80, "per cent", &v);
    if (!problem.empty()) return problem;
    o.focus.cob = v;
    o.typing.obstruction = FieldTyping(a.obstruction, v);
  }
  if (c.given("--noise")) {
    problem = RangeProblem("--noise", a.noise, 0, true, MostNoiseMm, "mm", &o.noise_mm);
    if (!problem.empty()) return problem;
  }
  if (c.given("--tolerance")) {
    problem = ToleranceProblem(a.tolerance, &o.tolerance_pv);
    if (!problem.empty()) return problem;
  }
  o.typing.conic.tolerance_pv = o.tolerance_pv;
  o.typing.conic.noise_mm = o.noise_mm;
  if (c.given("--png")) {
    if (a.png.empty()) return "--png needs a folder";
    const char* untypable = c.given("--offset") && o.typing.offset.empty() ? "--offset"
                            : c.given("--obstruction") && o.typing.obstruction.empty()
                                ? "--obstruction"
                                : nullptr;
    if (untypable != nullptr)
      return std::string(untypable) + " " +
             Shown(untypable == std::string("--offset") ? a.offset : a.obstruction) +
             " cannot be typed in its field of " + std::to_string(FieldChars) +
             " characters, as --png types it";
    o.png_dir = a.png;
  }
  o.csv = a.csv;
  o.json = a.json;
  o.quiet = a.quiet;
  o.uncertainty = a.uncertainty || c.given("--noise");
  o.exact_fixed = a.exact_fixed;
  o.files = a.files;
  if (o.files.empty()) return "no test file given (velmar report --help)";
  return "";
}

// Two different tests of one name, from two folders, would write their
// pictures over each other: the message saying so, else empty.
std::string PictureClash(const std::vector<std::string>& files) {
  struct Named {
    std::string path, stem;
    FileFacts file;
  };
  std::vector<Named> seen;
  for (const std::string& path : files) {
    Named n{path, "", {}};
    TestFile f;
    std::string found = FindTestFile(path);
    if (!NameTestFile(found, f)) continue;
    n.file = LookAt(found.c_str());
    if (n.file.kind == FileKind::None) continue;
    n.stem = f.stem;
    for (const Named& m : seen)
      if (m.stem == n.stem && (m.file.device != n.file.device || m.file.inode != n.file.inode))
        return Shown(m.path) + " and " + Shown(path) + " would both write the pictures " +
               Shown(n.stem) + "-F2.png ..; give them --png folders of their own";
    seen.push_back(n);
  }
  return "";
}

// The Bessel table as the program has it when started in `folder`: that
// folder's bessel.dat, or the table computed.  Read once per folder in turn.
struct BesselTables {
  std::string folder;
  std::unique_ptr<Reduction> table;

  void fill(Reduction& r, const std::string& dir) {
    if (!table || dir != folder) {
      table = std::make_unique<Reduction>();
      LoadBesselFile(*table, (dir + "bessel.dat").c_str());
      folder = dir;
    }
    std::memcpy(r.Bessel, table->Bessel, sizeof r.Bessel);
  }
};

// Appends the printf-formatted text to `s`.
[[gnu::format(printf, 2, 3)]] void Append(std::string& s, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof line) {
    s += line;
    return;
  }
  std::string longer(static_cast<std::size_t>(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(longer.data(), longer.size(), format, args);
  va_end(args);
  longer.pop_back();
  s += longer;
}

// One row of the uncertainty table: all sets, the spread of the sets alone
// and the interval of the draws, each where there is one.
void FigureRow(std::string& s, const char* label, const Uncertainty& u, double all, const Spread& sp,
               const Interval& i) {
  Append(s, "  %-22s %10.4g", label, all);
  if (!u.per_set.empty()) Append(s, " %10.4g %10.4g %10.4g %10.4g", sp.mean, sp.sd, sp.min, sp.max);
  if (u.draws > 0) Append(s, "   %.4g .. %.4g", i.low, i.high);
  s += "\n";
}

// What the uncertainty of the test at `path` prints.
std::string UncertaintyText(const std::string& path, const Uncertainty& u) {
  std::string s;
  if (u.noise == NoiseSource::None) {
    Append(s, "%s: one set of readings cannot tell their noise: no interval (--noise MM gives it)\n",
           path.c_str());
    return s;
  }
  Append(s, "%s: %d set%s of readings", path.c_str(), u.sets, u.sets > 1 ? "s" : "");
  if (u.noise == NoiseSource::Given)
    Append(s, ", %d replicates with noise of %g mm\n", u.draws, u.noise_mm);
  else
    Append(s, ", %d replicates with the reading noise of the sets, %.3g mm (%d degrees of freedom)\n",
           u.draws, u.pooled_sd_mm, u.degrees_of_freedom);
  Append(s, "  %-22s %10s", "", "all sets");
  if (!u.per_set.empty()) Append(s, " %10s %10s %10s %10s", "mean", "sd", "min", "max");
  s += "   90 % interval\n";
  FigureRow(s, "weighted RMS (waves)", u, u.all.wrms, u.wrms, u.wrms90);
  FigureRow(s, "P-V wavefront (waves)", u, u.all.pv, u.pv, u.pv90);
  FigureRow(s, "Strehl ratio", u, u.all.strehl, u.strehl, u.strehl90);
  return s;
}

// The test with a fixed source's readings converted exactly, reduced.
struct ExactSource {
  TestDescription test;
  Reduction reduction;
  Figures figures;

  ExactSource(const TestDescription& d, const Reduction& tables, const FocusChoice& focus)
      : test(ExactFixedSourceTest(d)), reduction(tables) {
    ReduceTest(test, reduction, focus, &figures);
  }
};

// What the exact conversion of a fixed source's readings prints.
std::string ExactSourceText(const std::string& path, const Reduction& classic, const ExactSource* e) {
  std::string s;
  if (e == nullptr) {
    Append(s, "%s: a moving source: its readings need no conversion\n", path.c_str());
    return s;
  }
  const Reduction& r = e->reduction;
  Append(s,
         "%s: exact fixed source: weighted RMS %.4g waves, P-V %.4g waves, Strehl %.4g "
         "(halved readings: %.4g, %.4g, %.4g)\n",
         path.c_str(), r.WRMS, PeakToValleyWaves(r), r.Strehl, classic.WRMS, PeakToValleyWaves(classic),
         classic.Strehl);
  return s;
}

// The files of the tests reported so far, written whole, that become
// durable together: one sync for many files instead of two for each.  What
// standard output says of those tests waits with them, so that a file is
// said to be written only once it is.
struct Outputs {
  explicit Outputs(bool quiet) : quiet(quiet) {}

  bool quiet;  // no line for each file written
  WriteBatch batch;
  struct Owner {
    std::string test;
    OutputKind kind;
  };
  std::vector<Owner> owners;  // the test and the kind of each file of the batch
  // In order: a file of the batch (its index), or text for standard output.
  struct Said {
    std::size_t file;
    std::string text;
  };
  static constexpr std::size_t Text = static_cast<std::size_t>(-1);
  std::vector<Said> said;

  // Bounds on what waits for the commit.
  static constexpr std::size_t MaxFiles = 512;
  static constexpr std::size_t MaxBytes = 64 << 20;

  // Adds a file of the test at `test`; false, with `reason` set, when it
  // cannot take the name.
  bool add(const std::string& test, const std::string& path, std::string_view bytes, OutputKind kind,
           std::string& reason) {
    reason = AddOutput(batch, path, bytes, kind);
    if (!reason.empty()) return false;
    said.push_back({owners.size(), ""});
    owners.push_back({test, kind});
    return true;
  }

  // Text for standard output after the files added so far.
  void say(std::string text) { said.push_back({Text, std::move(text)}); }

  // Gives every file its name and says what was held back: a line for each
  // file written, each one that could not be on stderr.  False when one
  // could not.
  bool commit() {
    bool ok = true;
    std::vector<WriteBatch::Outcome> outcomes = batch.Commit();
    for (const Said& s : said) {
      if (s.file == Text) {
        std::fputs(s.text.c_str(), stdout);
        continue;
      }
      const WriteBatch::Outcome& o = outcomes[s.file];
      if (o.result == WriteResult::Written) {
        if (!quiet) std::printf("wrote %s\n", o.path.c_str());
        continue;
      }
      const Owner& owner = owners[s.file];
      std::fflush(stdout);
      complain(Name, "%s: %s", owner.test.c_str(), OutputProblem(o.path, owner.kind, o.result, o.error).c_str());
      ok = false;
    }
    owners.clear();
    said.clear();
    return ok;
  }

  bool full() const { return batch.size() >= MaxFiles || batch.bytes() >= MaxBytes; }
};

// Adds the pictures; false with `reason` set when one could not be.
bool AddPictures(Session& t, const std::string& path, const TestFile& f, const ReportOptions& o, Outputs& out,
                 std::string& reason) {
  initgraph();
  for (const ScreenPicture& p : ScreenPictures) {
    DrawScreen(t, p.screen, o.typing);
    std::string png = o.png_dir + "/" + f.stem + "-" + p.name + ".png";
    std::vector<std::uint8_t> bytes = png_of_screen(framebuffer());
    if (bytes.empty()) {
      reason = "cannot make the picture " + png;
      return false;
    }
    if (!out.add(path, png, Bytes(bytes), OutputKind::Png, reason)) return false;
  }
  return true;
}

// One test: false, with `reason` set, when it was not reduced or one of its
// files could not be written.
bool ReportTest(const std::string& path, const ReportOptions& o, BesselTables& tables,
                Session& t, Outputs& out, std::string& reason) {
  t = Session{};
  TestFile f;
  if (!LoadTest(FindTestFile(path), t.test, t.screen, f, reason)) return false;
  if (std::string note = DisagreementNote(t.test, NoteReadings::With); !note.empty())
    complain(Name, "%s: %s", path.c_str(), note.c_str());
  tables.fill(t.reduction, f.folder);
  t.screen.Nprec = 5;

  // One search for the best focus: the report is made there without an
  // obstruction, as F8 makes it, and the exports at the chosen focus from
  // the same surface.
  const char* const Refused = "the offset makes the reference radius zero or negative";
  Figures best;
  if (!ReduceTest(t.test, t.reduction, FocusChoice{}, &best)) {
    reason = Refused;
    return false;
  }
  std::string res = f.folder + f.stem + ".res";
  std::string report = ReducedReportText(t.test, t.reduction, t.screen.Fname, best.volume);
  if (report.empty()) {
    reason = "cannot make the report " + res;
    return false;
  }
  if (!out.add(path, res, report, OutputKind::Report, reason)) return false;
  TestResults results;
  results.name = t.screen.Fname;
  results.test = &t.test;
  results.reduction = &t.reduction;
  results.figures = best;
  bool at_best = o.focus.at_best && o.focus.cob == 0;
  if (!at_best && !RefocusTest(t.test, t.reduction, best, o.focus, &results.figures)) {
    reason = Refused;
    return false;
  }
  std::unique_ptr<Uncertainty> u;
  if (o.uncertainty) {
    UncertaintyRequest request;
    request.focus = o.focus;
    request.noise_mm = o.noise_mm;
    u = std::make_unique<Uncertainty>(EstimateUncertainty(t.test, t.reduction, request));
    results.uncertainty = u.get();
  }
  results.zones = ZoneTable(t.test, t.reduction, results.figures);
  results.tolerance_pv = o.tolerance_pv;
  results.tolerance = ZoneTolerances(t.test, results.zones, o.tolerance_pv);
  ClearAperture clear;
  if (o.focus.cob > 0) {
    clear = ClearApertureFigures(t.test, t.reduction, results.figures.R, o.focus);
    results.clear = &clear;
  }
  ConicFit conic;
  if (o.json) {
    conic = FitMirrorConic(t.test, t.reduction, o.focus, o.noise_mm);
    results.conic = &conic;
  }
  std::unique_ptr<ExactSource> exact;
  if (o.exact_fixed && t.test.Moving == 0) {
    exact = std::make_unique<ExactSource>(t.test, t.reduction, o.focus);
    results.exact_test = &exact->test;
    results.exact_reduction = &exact->reduction;
    results.exact_figures = exact->figures;
  }
  struct Export {
    bool asked;
    std::string path;
    std::string (*text)(const TestResults&);
    OutputKind kind;
  } exports[] = {
      {o.json, f.folder + f.stem + ".json", JsonText, OutputKind::Json},
      {o.csv, f.folder + f.stem + "-zones.csv", ZonesCsv, OutputKind::Csv},
      {o.csv, f.folder + f.stem + "-profile.csv", ProfileCsv, OutputKind::Csv},
  };
  for (const Export& e : exports)
    if (e.asked && !out.add(path, e.path, e.text(results), e.kind, reason)) return false;
  if (u) out.say(UncertaintyText(path, *u));
  if (o.exact_fixed) out.say(ExactSourceText(path, t.reduction, exact.get()));
  return o.png_dir.empty() || AddPictures(t, path, f, o, out, reason);
}

int RunReport(const Command& c, const ReportArgs& a) {
  ReportOptions o;
  std::string problem = ReadOptions(c, a, o);
  if (!problem.empty()) {
    complain(Name, "%s", problem.c_str());
    return ExitUsage;
  }
  if (!o.png_dir.empty()) problem = PictureClash(o.files);
  if (!problem.empty()) {
    complain(Name, "%s", problem.c_str());
    return ExitUsage;
  }
  if (!o.png_dir.empty() && !MakeFolders(o.png_dir)) {
    complain(Name, "cannot make the folder %s: %s", o.png_dir.c_str(), std::strerror(errno));
    return ExitFailed;
  }
  BesselTables tables;
  auto t = std::make_unique<Session>();
  Outputs out(o.quiet);
  int status = ExitDone;
  for (const std::string& path : o.files) {
    std::string reason;
    if (!ReportTest(path, o, tables, *t, out, reason)) {
      complain(Name, "%s: %s", path.c_str(), reason.c_str());
      status = ExitFailed;
    }
    if (out.full() && !out.commit()) status = ExitFailed;
  }
  if (!out.commit()) status = ExitFailed;
  return status;
}

}  // namespace

SubcommandRun report_command(Command& c) {
  auto a = std::make_shared<ReportArgs>();
  c.usage("velmar report FILE.vlm... [options]", "Writes NAME.res beside each test, as F8 does, and says each file it wrote.");
  c.operands(&a->files);
  c.value("--offset", "MM", "focus offset from the radius of curvature (as typed on F4)", &a->offset);
  c.value("--obstruction", "PCT", "central obstruction, 0 to 80 per cent (as typed on F6)",
          &a->obstruction);
  c.value("--png", "DIR", "DIR/NAME-F2.png .. DIR/NAME-F7.png and DIR/NAME-AltC.png, the screens on entry",
          &a->png);
  c.flag("--csv", "NAME-zones.csv and NAME-profile.csv", &a->csv);
  c.flag("--json", "NAME.json", &a->json);
  c.flag("--quiet", "no line for each file written", &a->quiet);
  c.flag("--uncertainty", "the figures of each set alone and 90 % intervals from the sets' scatter",
         &a->uncertainty);
  c.value("--noise", "MM", "with --uncertainty: the reading noise, standard deviation in mm",
          &a->noise);
  c.value("--tolerance", "PV",
          "the zones' tolerance bands for this P-V wavefront error (1/4 or 0.25: Millies-Lacroix's, the default)",
          &a->tolerance);
  c.flag("--exact-fixed-source",
         "a fixed source's readings also converted exactly, by the ray from the source, beside the halved ones",
         &a->exact_fixed);
  return [&c, a] { return RunReport(c, *a); };
}

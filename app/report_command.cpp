// velmar report FILE.vlm...: each test reduced as the analysis screens do on
// entry, its report written beside it as F8 writes it, and on request its
// results as JSON and CSV, its screens as PNG pictures and the uncertainty
// of its figures.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/reduce.h"
#include "analysis/uncertainty.h"
#include "analysis/zone_table.h"
#include "app/bessel.h"
#include "app/command_line.h"
#include "app/screen_pictures.h"
#include "app/subcommands.h"
#include "app/test_files.h"
#include "core/screen.h"
#include "files/export.h"
#include "files/output.h"
#include "files/report.h"
#include "platform/graphics.h"
#include "platform/png_write.h"
#include "ui/numtext.h"

namespace {

constexpr const char* Name = "velmar report";

const char* const Usage =
    "usage: velmar report FILE.vlm... [options]\n"
    "Writes NAME.res beside each test, as F8 does.\n"
    "  --offset MM        focus offset from the radius of curvature (as typed on F4)\n"
    "  --obstruction PCT  central obstruction, 0 to 80 per cent (as typed on F6)\n"
    "  --png DIR          DIR/NAME-F2.png .. DIR/NAME-F7.png, the screens on entry\n"
    "  --csv              NAME-zones.csv and NAME-profile.csv\n"
    "  --json             NAME.json\n"
    "  --uncertainty      the figures of each set alone and a bootstrap of the sets\n"
    "  --noise MM         with --uncertainty: draws with normal noise on every reading\n";

struct ReportOptions {
  FocusChoice focus;
  ScreenTyping typing;
  std::string png_dir;
  bool csv = false, json = false, uncertainty = false;
  double noise_mm = 0;
  std::vector<std::string> files;
};

// A value as an entry field takes it: a plain decimal number, whole, of at
// most FieldChars characters.
bool FieldValue(const std::string& text, double* v) {
  if (text.empty() || text.size() > FieldChars) return false;
  char* end = nullptr;
  double strict = std::strtod(text.c_str(), &end);
  return *end == '\0' && read_number(text.c_str(), v) && *v == strict;
}

bool PositiveNumber(const std::string& text, double* v) {
  char* end = nullptr;
  *v = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(*v) && *v > 0 &&
         text.find_first_not_of("+-0123456789.eE") == std::string::npos;
}

// Parses argv[1..]; false, with the message given, on a wrong command line.
bool ParseOptions(int argc, char** argv, ReportOptions& o) {
  bool only_files = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (only_files || a.empty() || a[0] != '-' || a == "-") {
      o.files.push_back(a);
      continue;
    }
    if (a == "--") {
      only_files = true;
      continue;
    }
    std::string value;
    bool has_value = false;
    std::size_t eq = a.find('=');
    if (eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      has_value = true;
    }
    bool takes_value = a == "--offset" || a == "--obstruction" || a == "--png" || a == "--noise";
    if (takes_value && !has_value) {
      if (i + 1 >= argc) {
        complain(Name, "%s needs a value", a.c_str());
        return false;
      }
      value = argv[++i];
    } else if (!takes_value && has_value) {
      complain(Name, "%s takes no value", a.c_str());
      return false;
    }
    double v = 0;
    if (a == "--offset") {
      if (!FieldValue(value, &v)) {
        complain(Name, "--offset takes a number of at most %d characters, as the offset field: %s",
                 FieldChars, value.c_str());
        return false;
      }
      o.focus.at_best = false;
      o.focus.offset = v;
      o.typing.offset = value;
    } else if (a == "--obstruction") {
      if (!FieldValue(value, &v) || v < 0 || v > 80) {
        complain(Name, "--obstruction takes a per cent from 0 to 80, as on F6: %s", value.c_str());
        return false;
      }
      o.focus.cob = v;
      o.typing.obstruction = value;
    } else if (a == "--noise") {
      if (!PositiveNumber(value, &o.noise_mm)) {
        complain(Name, "--noise takes a standard deviation in mm greater than 0: %s", value.c_str());
        return false;
      }
      o.uncertainty = true;
    } else if (a == "--png") {
      if (value.empty()) {
        complain(Name, "--png needs a folder");
        return false;
      }
      o.png_dir = value;
    } else if (a == "--csv") {
      o.csv = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--uncertainty") {
      o.uncertainty = true;
    } else {
      complain(Name, "unknown option %s (velmar report --help lists them)", a.c_str());
      return false;
    }
  }
  if (o.files.empty()) {
    complain(Name, "no test file given (velmar report --help)");
    return false;
  }
  return true;
}

// The Bessel table as the program has it when started in `folder`: that
// folder's bessel.dat, or the table computed.  Read once per folder in turn.
struct BesselTables {
  std::string folder;
  std::unique_ptr<TestRecord> table;

  void fill(TestRecord& t, const std::string& dir) {
    if (!table || dir != folder) {
      table = std::make_unique<TestRecord>();
      LoadBesselFile(*table, (dir + "bessel.dat").c_str());
      folder = dir;
    }
    std::memcpy(t.Bessel, table->Bessel, sizeof t.Bessel);
  }
};

// One row of the uncertainty table: all sets, the spread of the sets alone
// and the interval of the draws, each where there is one.
void PrintFigureRow(const char* label, const Uncertainty& u, double all, const Spread& s,
                    const Interval& i) {
  std::printf("  %-22s %10.4g", label, all);
  if (!u.per_set.empty()) std::printf(" %10.4g %10.4g %10.4g %10.4g", s.mean, s.sd, s.min, s.max);
  if (u.draws > 0) std::printf("   %.4g .. %.4g", i.low, i.high);
  std::printf("\n");
}

void PrintUncertainty(const std::string& path, const Uncertainty& u) {
  if (u.resampling == Resampling::None) {
    std::printf("%s: one set of readings gives no uncertainty (--noise MM draws with noise)\n",
                path.c_str());
    return;
  }
  std::printf("%s: %d set%s of readings", path.c_str(), u.sets, u.sets > 1 ? "s" : "");
  if (u.resampling == Resampling::Noise)
    std::printf(", %d draws with noise of %g mm\n", u.draws, u.noise_mm);
  else
    std::printf(", %d bootstrap draws of the sets\n", u.draws);
  std::printf("  %-22s %10s", "", "all sets");
  if (!u.per_set.empty()) std::printf(" %10s %10s %10s %10s", "mean", "sd", "min", "max");
  std::printf("   90 %% interval\n");
  PrintFigureRow("weighted RMS (waves)", u, u.all.wrms, u.wrms, u.wrms90);
  PrintFigureRow("P-V wavefront (waves)", u, u.all.pv, u.pv, u.pv90);
  PrintFigureRow("Strehl ratio", u, u.all.strehl, u.strehl, u.strehl90);
}

// The files of the tests reported so far, written whole, that become
// durable together: one sync for many files instead of two for each.
struct Outputs {
  WriteBatch batch;
  struct Owner {
    std::string test;
    OutputKind kind;
  };
  std::vector<Owner> owners;  // the test and the kind of each file of the batch

  // Bounds on what waits for the commit.
  static constexpr std::size_t MaxFiles = 512;
  static constexpr std::size_t MaxBytes = 64 << 20;

  // Adds a file of the test at `test`; false, with `reason` set, when it
  // cannot take the name.
  bool add(const std::string& test, const std::string& path, const std::string& bytes, OutputKind kind,
           std::string& reason) {
    reason = AddOutput(batch, path, bytes, kind);
    if (!reason.empty()) return false;
    owners.push_back({test, kind});
    return true;
  }

  // Gives every file its name; false when one could not take it, each such
  // one said on stderr.
  bool commit() {
    bool ok = true;
    std::vector<WriteBatch::Outcome> outcomes = batch.Commit();
    for (std::size_t i = 0; i < outcomes.size(); i++) {
      const WriteBatch::Outcome& o = outcomes[i];
      if (o.result == WriteResult::Written) continue;
      const Owner& owner = owners[i];
      complain(Name, "%s: %s", owner.test.c_str(), OutputProblem(o.path, owner.kind, o.result, o.error).c_str());
      ok = false;
    }
    owners.clear();
    return ok;
  }

  bool full() const { return batch.size() >= MaxFiles || batch.bytes() >= MaxBytes; }
};

// Adds the pictures; false with `reason` set when one could not be.
bool AddPictures(TestRecord& t, const std::string& path, const TestFile& f, const ReportOptions& o,
                 Outputs& out, std::string& reason) {
  initgraph();
  for (int screen = ScreenSetup; screen <= ScreenStars; screen++) {
    DrawScreen(t, screen, o.typing);
    std::string png = o.png_dir + "/" + f.stem + "-F" + std::to_string(screen) + ".png";
    std::string bytes = png_bytes(framebuffer());
    if (bytes.empty()) {
      reason = "cannot make the picture " + png;
      return false;
    }
    if (!out.add(path, png, bytes, OutputKind::Png, reason)) return false;
  }
  return true;
}

// One test: false, with `reason` set, when it was not reduced or one of its
// files could not be written.
bool ReportTest(const std::string& path, const ReportOptions& o, BesselTables& tables,
                TestRecord& t, Outputs& out, std::string& reason) {
  t = TestRecord{};
  TestFile f;
  if (!LoadTest(path, t, f, reason)) return false;
  tables.fill(t, f.folder);
  t.Nprec = 5;

  std::string res = f.folder + f.stem + ".res";
  std::string report = ReportText(t);
  if (report.empty()) {
    reason = "cannot make the report " + res;
    return false;
  }
  if (!out.add(path, res, report, OutputKind::Report, reason)) return false;
  TestResults results;
  results.test = &t;
  if (!ReduceTest(t, t, o.focus, &results.figures)) {
    reason = "the offset makes the reference radius zero or negative";
    return false;
  }
  std::unique_ptr<Uncertainty> u;
  if (o.uncertainty) {
    UncertaintyRequest request;
    request.focus = o.focus;
    request.noise_mm = o.noise_mm;
    u = std::make_unique<Uncertainty>(EstimateUncertainty(t, t, request));
    results.uncertainty = u.get();
  }
  results.zones = ZoneTable(t, t, results.figures);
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
  if (u) PrintUncertainty(path, *u);
  return o.png_dir.empty() || AddPictures(t, path, f, o, out, reason);
}

}  // namespace

int report_command(int argc, char** argv) {
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; i++)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(Usage, stdout);
      return ExitDone;
    }
  ReportOptions o;
  if (!ParseOptions(argc, argv, o)) return ExitUsage;
  if (!o.png_dir.empty() && !MakeFolders(o.png_dir)) {
    complain(Name, "cannot make the folder %s: %s", o.png_dir.c_str(), std::strerror(errno));
    return ExitFailed;
  }
  BesselTables tables;
  auto t = std::make_unique<TestRecord>();
  Outputs out;
  int status = ExitDone;
  for (const std::string& path : o.files) {
    std::string reason;
    if (!ReportTest(path, o, tables, *t, out, reason)) {
      complain(Name, "%s: %s", path.c_str(), reason.c_str());
      status = ExitFailed;
    }
    if (out.full() && !out.commit()) status = ExitFailed;
    std::fflush(stdout);
  }
  if (!out.commit()) status = ExitFailed;
  return status;
}

#include <strings.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "analysis/mask.h"
#include "analysis/mask_design.h"
#include "app/command_line.h"
#include "app/subcommands.h"
#include "files/mask_svg.h"
#include "files/testfile.h"
#include "files/testname.h"
#include "files/whole_file.h"

namespace {

constexpr const char* Name = "velmar mask";

const char* const Usage =
    "usage: velmar mask --diameter D --roc R [options]\n"
    "  --unit mm|in      the unit of every length (mm)\n"
    "  --zones N         zones of equal area, 2 to 15 (suggested from the diameter)\n"
    "  --conic K         the desired conic constant (-1, a paraboloid)\n"
    "  --first-inner X   the inner radius of zone 1 (0)\n"
    "  --opening H       the half-height of each opening (a third of the mirror's radius)\n"
    "  -o FILE.svg       the mask, drawn for printing at true size\n"
    "  --test NAME       the new test NAME.vlm, never over an existing test\n";

const char* const TestExtension = ".vlm";

// The messages for a value an option does not take.
const char* const BadDiameter = "--diameter must be a positive number";
const char* const BadRoC = "--roc must be a positive number";
const char* const BadUnit = "--unit must be mm or in";
const char* const BadZones = "--zones must be a whole number from 2 to 15";
const char* const BadConic = "--conic must be a number";
const char* const BadFirstInner = "--first-inner must be at least 0 and below the mirror's radius";
const char* const BadOpening = "--opening must be positive and at most the mirror's radius";
const char* const BadSvg = "-o needs a file name";
const char* const BadTest =
    "--test needs a plain file name of this folder (no path), at most 75 characters";

// What the command line asks for.
struct Request {
  MaskRequest m;
  bool help = false;
  bool zones_given = false;
  std::string svg;          // the drawing's file, or empty
  char test[NameLen] = {};  // the new test's file name, or empty
};

enum class Kind { Diameter, RoC, Unit, Zones, Conic, FirstInner, Opening, Svg, Test };

struct Option {
  const char* name;
  Kind kind;
  const char* bad;
};

const Option Options[] = {
    {"--diameter", Kind::Diameter, BadDiameter},
    {"--roc", Kind::RoC, BadRoC},
    {"--unit", Kind::Unit, BadUnit},
    {"--zones", Kind::Zones, BadZones},
    {"--conic", Kind::Conic, BadConic},
    {"--first-inner", Kind::FirstInner, BadFirstInner},
    {"--opening", Kind::Opening, BadOpening},
    {"-o", Kind::Svg, BadSvg},
    {"--test", Kind::Test, BadTest},
};
constexpr std::size_t OptionCount = std::size(Options);

// Says in one line why the command stops, and gives its exit status.
int stop(int status, const std::string& message) {
  complain(Name, "%s", message.c_str());
  return status;
}

int bad_input(const std::string& message) { return stop(ExitUsage, message); }
int refused(const std::string& message) { return stop(ExitFailed, message); }

// An argument as a message may show it: printable characters only, short.
std::string shown(const char* arg) {
  std::string s;
  for (const char* p = arg; *p && s.size() < 40; ++p) s += (*p >= 0x20 && *p < 0x7f) ? *p : '?';
  return s;
}

bool parse_number(const char* text, double* v) {
  char* end = nullptr;
  double x = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(x)) return false;
  *v = x;
  return true;
}

bool parse_count(const char* text, int* v) {
  char* end = nullptr;
  long x = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || x < MinZones || x > MaxZones) return false;
  *v = static_cast<int>(x);
  return true;
}

bool ends_with_extension(const char* name) {
  std::size_t n = std::strlen(name), e = std::strlen(TestExtension);
  return n > e && strcasecmp(name + n - e, TestExtension) == 0;
}

// NAME, or NAME.vlm when it has no such extension yet.
bool parse_test_name(const char* text, char* name) {
  if (!IsPlainName(text)) return false;
  std::size_t length =
      std::strlen(text) + (ends_with_extension(text) ? 0 : std::strlen(TestExtension));
  if (length >= NameLen) return false;
  std::snprintf(name, NameLen, "%s%s", text, ends_with_extension(text) ? "" : TestExtension);
  return true;
}

// Takes one option's value into the request; false when it does not fit.
bool take_value(Kind kind, const char* text, Request& r) {
  switch (kind) {
    case Kind::Diameter: return parse_number(text, &r.m.Diam);
    case Kind::RoC: return parse_number(text, &r.m.RoC);
    case Kind::Conic: return parse_number(text, &r.m.Def);
    case Kind::FirstInner: return parse_number(text, &r.m.FirstInner);
    case Kind::Opening: return parse_number(text, &r.m.Opening);
    case Kind::Zones: return parse_count(text, &r.m.Zones);
    case Kind::Unit:
      r.m.Unit = std::strcmp(text, "in") == 0 ? 1 : 0;
      return std::strcmp(text, "mm") == 0 || std::strcmp(text, "in") == 0;
    case Kind::Svg: r.svg = text; return !r.svg.empty();
    case Kind::Test: return parse_test_name(text, r.test);
  }
  return false;
}

// Reads the options; an empty message when they are all well formed.  The
// zone count and the openings' height take their defaults when not given.
std::string parse(int argc, char** argv, Request& r) {
  bool given[OptionCount] = {};
  auto was_given = [&](Kind kind) {
    for (std::size_t k = 0; k < OptionCount; k++)
      if (Options[k].kind == kind) return given[k];
    return false;
  };
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      r.help = true;
      return "";
    }
    // --name=value as well as --name value.
    std::string name = argv[i];
    const char* value = nullptr;
    std::size_t equals = name.find('=');
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = argv[i] + equals + 1;
      name.resize(equals);
    }
    std::size_t k = 0;
    while (k < OptionCount && name != Options[k].name) k++;
    if (k == OptionCount)
      return "unknown option '" + shown(name.c_str()) + "' (velmar mask --help)";
    const Option& o = Options[k];
    if (given[k]) return std::string(o.name) + " is given twice";
    given[k] = true;
    if (value == nullptr && i + 1 >= argc) return std::string(o.name) + " needs a value";
    if (!take_value(o.kind, value != nullptr ? value : argv[++i], r)) return o.bad;
  }
  if (!was_given(Kind::Diameter)) return "--diameter is needed (velmar mask --help)";
  if (!was_given(Kind::RoC)) return "--roc is needed (velmar mask --help)";
  if (!r.svg.empty() && r.svg == r.test) return "-o and --test name the same file";
  r.zones_given = was_given(Kind::Zones);
  if (!r.zones_given) r.m.Zones = SuggestedZones(r.m.Diam, r.m.Unit);
  if (!was_given(Kind::Opening)) r.m.Opening = DefaultOpening(r.m.Diam);
  return "";
}

std::string fault_message(MaskFault f, const MaskRequest& m) {
  char S[200];
  switch (f) {
    case MaskFault::None: return "";
    case MaskFault::Diameter: return BadDiameter;
    case MaskFault::RoC: return BadRoC;
    case MaskFault::Zones: return BadZones;
    case MaskFault::FirstInner: return BadFirstInner;
    case MaskFault::Opening: return BadOpening;
    case MaskFault::NoSurface:
      std::snprintf(S, sizeof S,
                    "--conic: a conic of constant %g and radius of curvature %g does not reach "
                    "the mirror's edge",
                    m.Def, m.RoC);
      return S;
    case MaskFault::TooLarge: return "--diameter, --roc or --conic is too large to compute with";
  }
  return "";
}

const char* unit_name(int Unit) { return Unit != 0 ? "in" : "mm"; }

// How the zone count was chosen, for the table and the drawing.
std::string zone_rule(const Request& r) {
  if (r.zones_given) return "given with --zones";
  char S[120];
  std::snprintf(S, sizeof S, "the odd number nearest the diameter in inches (%.2f), within 3 to 15",
                r.m.Unit != 0 ? r.m.Diam : r.m.Diam / MmPerInch);
  return S;
}

std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char S[32] = "an unknown date";
  if (localtime_r(&now, &local) != nullptr) std::strftime(S, sizeof S, "%Y-%m-%d", &local);
  return S;
}

void print_table(const Request& r, const TestDescription& d) {
  const char* u = unit_name(d.Unit);
  // Radii to a micrometre or a ten-thousandth of an inch, readings to a
  // tenth of that.
  const char* radius = d.Unit != 0 ? "%.4f" : "%.3f";
  const char* radius_cell = d.Unit != 0 ? "%11.4f" : "%11.3f";
  const char* reading_cell = d.Unit != 0 ? "%11.5f" : "%11.4f";
  std::printf(
      "Couder mask of a mirror of diameter %g %s, radius of curvature %g %s (f/%.2f), "
      "desired conic %g\n",
      d.Diam, u, d.RoC, u, d.RoC / (2 * d.Diam), d.Def);
  std::printf("%d zones of equal area from radius %g %s to the edge; openings ", d.Nmask,
              r.m.FirstInner, u);
  std::printf(radius, r.m.Opening);
  std::printf(" %s above and below the centre\n", u);
  std::printf("Zone count: %s\n", zone_rule(r).c_str());
  std::printf(
      "Readings of a perfect surface: knife edge from the centre of curvature, %s, "
      "away from the mirror positive\n\n",
      u);
  std::printf("Zone      Inner      Outer  Effective      Fixed     Moving\n");
  for (int z = 1; z <= d.Nmask; z++) {
    double h = EffectiveRadius(d, z);
    std::printf("%4d", z);
    for (double v : {d.Mask[z][0], d.Mask[z][1], h}) std::printf(radius_cell, v);
    std::printf(reading_cell, PerfectReading(h, d.Def, d.RoC, 0));
    std::printf(reading_cell, PerfectReading(h, d.Def, d.RoC, 1));
    std::printf("\n");
  }
}

int write_drawing(const Request& r, const TestDescription& d) {
  std::string svg = MaskSvg(d, r.m.Opening, zone_rule(r), today());
  auto body = [&](std::FILE* f) { return std::fputs(svg.c_str(), f) >= 0; };
  if (WriteWholeFile(r.svg.c_str(), Existing::Replace, body) != WriteResult::Written)
    return refused(r.svg + " could not be written");
  return ExitDone;
}

std::string never_replaced(const char* name) {
  return std::string(name) + " exists and is never replaced; choose another --test name";
}

// Writes the new test where no file of its name is, then reads it back as
// the program will and runs the mask check on what it read.
int write_test(const Request& r, const TestDescription& d) {
  switch (WriteNewTestFile(d, r.test)) {
    case WriteResult::Written: break;
    case WriteResult::Exists: return refused(never_replaced(r.test));
    case WriteResult::Failed: return refused(std::string(r.test) + " could not be written");
  }
  TestDescription back;
  std::FILE* in = OpenTestFile(r.test);
  bool complete = in != nullptr && ReadFile(back, in, 0);
  if (in != nullptr) std::fclose(in);
  if (!complete) {
    unlink(r.test);
    return refused(std::string(r.test) + " could not be read back");
  }
  if (MaskError(back) != MaskValid) {
    unlink(r.test);
    return bad_input(
        "--test: these zones are too narrow for a test file, which keeps six decimals");
  }
  return ExitDone;
}

}  // namespace

int mask_command(int argc, char** argv) {
  Request r;
  std::string message = parse(argc, argv, r);
  if (!message.empty()) return bad_input(message);
  if (r.help) {
    std::fputs(Usage, stdout);
    return ExitDone;
  }
  MaskFault fault = CheckMaskRequest(r.m);
  if (fault != MaskFault::None) return bad_input(fault_message(fault, r.m));

  // A test file of that name, in any case, is never replaced.
  if (r.test[0] != '\0') {
    char name[NameLen];
    std::memcpy(name, r.test, NameLen);
    NameState state = CheckTestName(name);
    if (state == NameState::Exists || state == NameState::Unreadable)
      return refused(never_replaced(name));
    if (state == NameState::Invalid)
      return refused(std::string(r.test) + " cannot be made in this folder");
  }

  TestDescription d;
  DescribeMaskTest(r.m, d);
  print_table(r, d);
  if (!r.svg.empty() || r.test[0] != '\0') std::printf("\n");
  if (!r.svg.empty()) {
    int status = write_drawing(r, d);
    if (status != ExitDone) return status;
    std::printf("Mask drawing: %s (print it at 100 %%, without fitting to the page)\n",
                r.svg.c_str());
  }
  if (r.test[0] != '\0') {
    int status = write_test(r, d);
    if (status != ExitDone) return status;
    std::printf("New test: %s (its setup panel, F2, shows the zones)\n", r.test);
  }
  return ExitDone;
}

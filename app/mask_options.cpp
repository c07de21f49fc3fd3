#include "app/mask_options.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "analysis/mask.h"
#include "files/mask_svg.h"
#include "files/testfile.h"
#include "files/testname.h"

namespace {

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

// Takes one option's value into the options; false when it does not fit.
bool take_value(Kind kind, const char* text, MaskOptions& r) {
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

// YYYY-mm-dd, as strftime's "%Y-%m-%d" writes it; the web edition's runtime
// would bring a whole strftime for it.
std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char S[32] = "an unknown date";
  if (localtime_r(&now, &local) != nullptr)
    std::snprintf(S, sizeof S, "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
  return S;
}

}  // namespace

std::string ReadMaskOptions(int argc, char** argv, MaskOptions& r) {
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

std::string MaskProblem(const MaskOptions& r) {
  const MaskRequest& m = r.m;
  char S[200];
  switch (CheckMaskRequest(m)) {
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

std::string ZoneRule(const MaskOptions& r) {
  if (r.zones_given) return "given with --zones";
  char S[120];
  std::snprintf(S, sizeof S, "the odd number nearest the diameter in inches (%.2f), within 3 to 15",
                r.m.Unit != 0 ? r.m.Diam : r.m.Diam / MmPerInch);
  return S;
}

std::string MaskDrawing(const MaskOptions& r, const TestDescription& d) {
  return MaskSvg(d, r.m.Opening, ZoneRule(r), today());
}

NewMaskTest CheckMaskTest(const std::string& text) {
  TestDescription back;
  if (!ReadTestText(back, text)) return NewMaskTest::Unreadable;
  return MaskError(back) == MaskValid ? NewMaskTest::Made : NewMaskTest::TooNarrow;
}

NewMaskTest WriteMaskTest(const MaskOptions& r, const TestDescription& d) {
  NewMaskTest checked = CheckMaskTest(TestFileText(d));
  if (checked != NewMaskTest::Made) return checked;
  switch (WriteNewTestFile(d, r.test)) {
    case WriteResult::Written: return NewMaskTest::Made;
    case WriteResult::Exists: return NewMaskTest::Exists;
    case WriteResult::OtherKind:
    case WriteResult::NotAFile:
    case WriteResult::LinkOut:
    case WriteResult::Failed: return NewMaskTest::Failed;
  }
  return NewMaskTest::Failed;
}

std::string NewMaskTestMessage(NewMaskTest result, const char* name) {
  switch (result) {
    case NewMaskTest::Made: return "";
    case NewMaskTest::Exists:
      return std::string(name) + " exists and is never replaced; choose another --test name";
    case NewMaskTest::Failed: return std::string(name) + " could not be written";
    case NewMaskTest::Unreadable: return std::string(name) + " could not be read back";
    case NewMaskTest::TooNarrow:
      return "--test: these zones are too narrow for a test file, which keeps six decimals";
  }
  return "";
}

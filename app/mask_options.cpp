/*
 * Turns the typed options into numbers and names, judges them, and makes the drawing's pages and
 * the test file from them. ReadMaskOptions comes first: it parses each value and fills in the
 * defaults that MaskProblem, ZoneRule and MaskDrawing rely on. Problems come back as text, empty
 * when there is none, and nothing here prints. The test file's text is read back and checked
 * before it is written, so a mask that the format cannot hold leaves no file.
 */
#include "app/mask_options.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "analysis/mask.h"
#include "app/option_values.h"
#include "files/mask_svg.h"
#include "files/testfile.h"
#include "files/testname.h"

namespace {

const char* const TestExtension = ".vlm";

// The messages for a value an option does not take.
const char* const BadDiameter = "--diameter must be a positive number";
const char* const BadRoC = "--roc must be a positive number";
const char* const BadUnit = "--unit must be mm or in";
// The limits are spelled out in this text, while parse_count tests MinZones and MaxZones; a change
// of one needs the other.
const char* const BadZones = "--zones must be a whole number from 2 to 15";
const char* const BadFirstInner = "--first-inner must be at least 0 and below the mirror's radius";
const char* const BadOpening = "--opening must be positive and at most the mirror's radius";
const char* const BadSvg = "-o needs a file name";
const char* const BadTest =
    "--test needs a plain file name of this folder (no path), at most 75 characters";
const char* const BadPaper = "--paper must be a4 or letter";

// A whole number of digits from MinZones to MaxZones.
bool parse_count(const std::string& text, int* v) {
  // At most two characters, all digits, so std::stoi can neither throw nor overflow. "07" is taken
  // as 7; "+7", "7.0" and "100" are refused.
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  int x = std::stoi(text);
  if (x < MinZones || x > MaxZones) return false;
  *v = x;
  return true;
}

bool ends_with_extension(const char* name) {
  // The name must be longer than the extension, so ".vlm" alone does not count as having one. Case
  // is ignored: "m8.VLM" has it.
  std::size_t n = std::strlen(name), e = std::strlen(TestExtension);
  return n > e && strcasecmp(name + n - e, TestExtension) == 0;
}

// NAME, or NAME.vlm when it has no such extension yet.
bool parse_test_name(const char* text, char* name) {
  if (!IsPlainName(text)) return false;
  // The length is that of the finished name: "m8" counts 6, for "m8.vlm", and "m8.VLM" also 6. It
  // must stay below NameLen to leave room for the closing null, so the snprintf below never cuts a
  // name short.
  std::size_t length =
      std::strlen(text) + (ends_with_extension(text) ? 0 : std::strlen(TestExtension));
  if (length >= NameLen) return false;
  std::snprintf(name, NameLen, "%s%s", text, ends_with_extension(text) ? "" : TestExtension);
  return true;
}

// YYYY-mm-dd, as strftime's "%Y-%m-%d" writes it; the web edition's runtime
// would bring a whole strftime for it.
std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char S[32] = "an unknown date";
  // When the local time cannot be had, the text set above stays and the drawing is still made.
  // tm_year counts from 1900 and tm_mon from 0.
  if (localtime_r(&now, &local) != nullptr)
    std::snprintf(S, sizeof S, "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
  return S;
}

}  // namespace

// Returns the first problem found, and r may then be partly filled, so the caller must drop it.
std::string ReadMaskOptions(const MaskFields& typed, MaskOptions& r) {
  if (!typed.diameter) return "--diameter is needed (velmar mask --help)";
  if (!typed.roc) return "--roc is needed (velmar mask --help)";
  // The unit is read before any length, because LengthProblem is given r.m.Unit.
  if (typed.unit) {
    if (*typed.unit != "mm" && *typed.unit != "in") return BadUnit;
    r.m.Unit = *typed.unit == "in" ? 1 : 0;
  }
  std::string problem = LengthProblem("--diameter", *typed.diameter, r.m.Unit, &r.m.Diam);
  if (problem.empty()) problem = LengthProblem("--roc", *typed.roc, r.m.Unit, &r.m.RoC);
  if (!problem.empty()) return problem;
  if (typed.zones && !parse_count(*typed.zones, &r.m.Zones)) return BadZones;
  if (typed.conic) problem = NumberProblem("--conic", *typed.conic, &r.m.Def);
  // This value is only parsed as a number here; its range depends on the diameter and is judged by
  // CheckMaskRequest, called from MaskProblem.
  if (problem.empty() && typed.first_inner)
    problem = NumberProblem("--first-inner", *typed.first_inner, &r.m.FirstInner);
  if (problem.empty() && typed.opening)
    problem = LengthProblem("--opening", *typed.opening, r.m.Unit, &r.m.Opening);
  if (!problem.empty()) return problem;
  if (typed.svg) {
    if (typed.svg->empty()) return BadSvg;
    r.svg = *typed.svg;
  }
  if (typed.test && !parse_test_name(typed.test->c_str(), r.test)) return BadTest;
  if (typed.paper) {
    if (strcasecmp(typed.paper->c_str(), "a4") == 0) r.paper = Paper::A4;
    else if (strcasecmp(typed.paper->c_str(), "letter") == 0) r.paper = Paper::Letter;
    else return BadPaper;
  }
  // r.test already has its extension, so "-o m8.vlm --test m8" is caught here too. The comparison
  // is exact, case included.
  if (!r.svg.empty() && r.svg == r.test) return "-o and --test name the same file";
  // Kept for ZoneRule, since a suggested count cannot be told from a typed one afterwards. Both
  // defaults need the diameter, so they come last.
  r.zones_given = typed.zones.has_value();
  if (!r.zones_given) r.m.Zones = SuggestedZones(r.m.Diam, r.m.Unit);
  if (!typed.opening) r.m.Opening = DefaultOpening(r.m.Diam);
  return "";
}

// Judges the values together, after ReadMaskOptions has judged each alone. Only MaskFault::None
// leaves the switch, for the last check below it.
std::string MaskProblem(const MaskOptions& r) {
  const MaskRequest& m = r.m;
  char S[200];
  switch (CheckMaskRequest(m)) {
    case MaskFault::None: break;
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
    case MaskFault::Crowded:
      std::snprintf(S, sizeof S,
                    "--zones: %d zones are too narrow to keep %.1f mm of card between the openings",
                    m.Zones, m.BridgeMm);
      return S;
  }
  // Readings beyond the radius of curvature fail the setup panel's check;
  // the fixed source's at the edge are the largest.
  if (!(std::fabs(PerfectReading(m.Diam / 2, m.Def, m.RoC, 0)) <= m.RoC)) {
    // The comparison above is negated so that a reading that is not a number is refused too; a
    // plain "greater than" would let it pass.
    std::snprintf(S, sizeof S,
                  "--conic: a conic of constant %g gives readings larger than the radius of "
                  "curvature %g",
                  m.Def, m.RoC);
    return S;
  }
  return "";
}

std::string ZoneRule(const MaskOptions& r) {
  if (r.zones_given) return "given with --zones";
  char S[120];
  // The diameter is shown in inches whatever the unit, as the rule is stated in inches: 200 mm
  // gives 7.87, whose nearest odd number is 7.
  std::snprintf(S, sizeof S, "the odd number nearest the diameter in inches (%.2f), within 3 to 15",
                r.m.Unit != 0 ? r.m.Diam : r.m.Diam / MmPerInch);
  return S;
}

std::vector<std::string> MaskDrawing(const MaskOptions& r, const TestDescription& d) {
  // BridgeMm is in millimetres whatever the unit, while d is in its own; 2.54 mm becomes 0.1 for a
  // mask in inches.
  double bridge = d.Unit != 0 ? r.m.BridgeMm / MmPerInch : r.m.BridgeMm;
  return MaskSvgPages(d, LayMaskWindows(d, r.m.Opening, bridge), r.m.Opening, ZoneRule(r), today(),
                      r.paper);
}

// Here k counts from 0 and the names from 1: with three pages "mask.SVG" gives "mask-1.SVG" to
// "mask-3.SVG", the ending kept as typed. A name without that ending gets only the number, and a
// single page keeps the name unchanged.
std::string PageFileName(const std::string& svg, int k, int pages) {
  if (pages == 1) return svg;
  std::string stem = svg, ending;
  if (stem.size() > 4 && strcasecmp(stem.c_str() + stem.size() - 4, ".svg") == 0) {
    ending = stem.substr(stem.size() - 4);
    stem.resize(stem.size() - 4);
  }
  return stem + "-" + std::to_string(k + 1) + ending;
}

NewMaskTest CheckMaskTest(const std::string& text) {
  TestDescription back;
  // Reading the text back tests the zones as rounded in the file, not as computed; narrow ones can
  // pass in memory and fail after rounding.
  if (!ReadTestText(back, text)) return NewMaskTest::Unreadable;
  return MaskError(back) == MaskValid ? NewMaskTest::Made : NewMaskTest::TooNarrow;
}

NewMaskTest WriteMaskTest(const MaskOptions& r, const TestDescription& d) {
  NewMaskTest checked = CheckMaskTest(TestFileText(d));
  if (checked != NewMaskTest::Made) return checked;
  // Exists can still come back although RunMask checked the name, if the file was made in between.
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

// The name is put in as given, so callers pass it with its extension. Made gives an empty text,
// like the other functions here when nothing is wrong.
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

// The .vlm test file: five sections, 63 lines, 98 numbers.
//
//   1  Nmask Unit Moving                       "%d %d %d"
//   2  RoC Diam Def                            "%lf %lf %lf"
//   3  15 zone lines: Mask[i][0] Mask[i][1] KEdata[i][0]
//   4  Mtype2 NKE                              "%d %d"
//   5  45 lines: KEdata[i][k], zone i outer, set k = 1..3 inner
//
// The reader takes the file as a stream of numbers separated by any white
// space (CR LF line ends included; a DOS end-of-file mark ends the text).
// A number that cannot be read leaves its entry at the new-test value and
// the reading goes on with the next one; counts and flags outside their
// ranges are brought into range.  Either makes the load "damaged".
#include "files/testfile.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "files/history.h"
#include "files/testname.h"

namespace {

constexpr int Zones = MaxZones;
constexpr int FurtherSets = MaxSets - 1;
// Numbers in sections 1 to 3, and in the whole file.
constexpr int NumbersToZones = 3 + 3 + 3 * Zones;
constexpr int NumbersInFile = NumbersToZones + 2 + FurtherSets * Zones;

// Longer than any number the writer produces ("%lf" of the largest double).
constexpr int TokenMax = 400;
constexpr int DosEndOfFile = 0x1a;

enum class Got { Number, NotANumber, End };

// The numbers of the open file (or of the bytes in memory when f is null),
// one white-space separated token at a time.
struct NumberStream {
  std::FILE* f;
  const char* p = nullptr;  // the bytes not read yet, up to end
  const char* end = nullptr;
  bool at_end = false;
  int tokens = 0;  // tokens met, numbers or not
  char text[TokenMax + 1] = {};
  bool unusable = false;  // too long, or holding a NUL byte: not a number

  int next_char() {
    if (at_end) return EOF;
    int c = f != nullptr ? std::getc(f) : p < end ? static_cast<unsigned char>(*p++) : EOF;
    if (c == EOF || c == DosEndOfFile) {
      at_end = true;
      return EOF;
    }
    return c;
  }

  static bool blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }

  // Reads the next token into text; false at the end of the file.
  bool next_token() {
    int c = next_char();
    while (c != EOF && blank(c)) c = next_char();
    if (c == EOF) return false;
    int n = 0;
    unusable = false;
    while (c != EOF && !blank(c)) {
      if (n < TokenMax && c != '\0')
        text[n++] = static_cast<char>(c);
      else
        unusable = true;
      c = next_char();
    }
    text[n] = '\0';
    ++tokens;
    return true;
  }

  Got next_double(double* v) {
    if (!next_token()) return Got::End;
    if (unusable || std::strlen(text) != std::strspn(text, "+-0123456789.eE"))
      return Got::NotANumber;
    char* end = nullptr;
    double x = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(x)) return Got::NotANumber;
    *v = x;
    return Got::Number;
  }

  // An optionally signed decimal integer, saturated to the range of long.
  Got next_integer(long* v) {
    if (!next_token()) return Got::End;
    if (unusable) return Got::NotANumber;
    const char* p = text;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (*p == '\0') return Got::NotANumber;
    long x = 0;
    for (; *p; ++p) {
      if (*p < '0' || *p > '9') return Got::NotANumber;
      int d = *p - '0';
      if (x > (LONG_MAX - d) / 10) {
        x = LONG_MAX;
      } else {
        x = x * 10 + d;
      }
    }
    *v = negative ? -x : x;
    return Got::Number;
  }
};

// What number n (1..98) of the file stands for, in words.
std::string EntryName(int n) {
  static const char* const Head[6] = {"number of zones", "unit",     "light source",
                                      "radius of curvature", "diameter", "conic constant"};
  static const char* const ZoneColumn[3] = {"first mask radius", "second mask radius",
                                            "reading of set 1"};
  char text[64];
  if (n >= 1 && n <= 6) return Head[n - 1];
  if (n <= NumbersToZones) {
    std::snprintf(text, sizeof text, "zone %d, %s", (n - 7) / 3 + 1, ZoneColumn[(n - 7) % 3]);
  } else if (n == NumbersToZones + 1) {
    return "mask type";
  } else if (n == NumbersToZones + 2) {
    return "number of sets";
  } else {
    int k = n - NumbersToZones - 3;
    std::snprintf(text, sizeof text, "zone %d, reading of set %d", k / FurtherSets + 1,
                  k % FurtherSets + 2);
  }
  return text;
}

// Reading one section: every failed read is remembered, the first in words.
struct Section {
  explicit Section(NumberStream& stream) : in(stream) {}

  NumberStream& in;
  bool damaged = false;
  std::string problem;

  void note(Got got, const char* detail) {
    damaged = true;
    if (!problem.empty()) return;
    char text[TokenMax + 160];
    if (got == Got::End)
      std::snprintf(text, sizeof text, "it ends after %d of its %d numbers", in.tokens, NumbersInFile);
    else
      std::snprintf(text, sizeof text, "number %d (%s) %s", in.tokens, EntryName(in.tokens).c_str(),
                    detail);
    problem = text;
  }

  // The token as a message may show it: printable, at most 40 characters.
  void not_a_number(Got got) {
    std::string detail = "is not a number: ";
    for (int i = 0; in.text[i] != '\0' && i < 40; i++) {
      unsigned char c = static_cast<unsigned char>(in.text[i]);
      detail += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    }
    note(got, detail.c_str());
  }

  void number(double* target) {
    double v;
    Got got = in.next_double(&v);
    if (got == Got::Number)
      *target = v;
    else
      not_a_number(got);
  }

  // An integer field with its admitted range; a value outside it is clamped.
  void integer(int* target, long lo, long hi) {
    long v;
    Got got = in.next_integer(&v);
    if (got != Got::Number) {
      not_a_number(got);
      return;
    }
    if (v < lo || v > hi) {
      char detail[96];
      std::snprintf(detail, sizeof detail, "is %ld, outside %ld to %ld", v, lo, hi);
      note(got, detail);
      v = v < lo ? lo : hi;
    }
    *target = static_cast<int>(v);
  }
};

void ResetTest(TestDescription& t) {
  t.NKE = 1;
  t.Mtype2 = 1;
  t.Nmask = 3;
  t.Unit = 1;
  t.Moving = 0;
  t.RoC = 0.0;
  t.Diam = 0.0;
  t.Def = -1.0;
  for (int i = 1; i <= Zones; ++i) {
    t.Mask[i][0] = 0.0;
    t.Mask[i][1] = 0.0;
    for (int k = 0; k <= 4; ++k) t.KEdata[i][k] = 0.0;
  }
}

// Appends one formatted line to the text.
[[gnu::format(printf, 2, 3)]] void add_line(std::string& text, const char* format, ...) {
  char line[TokenMax * 3 + 8];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  text += line;
}


// Reads the test from `in` into t, which is reset.
bool ReadNumbers(TestDescription& t, NumberStream& in, std::string* damage) {
  Section s{in};
  // Before each section: once the end of the file has been met, that section
  // and all that follow keep their new-test values.
  if (!in.at_end) {
    s.integer(&t.Nmask, 2, Zones);
    s.integer(&t.Unit, 0, 1);
    s.integer(&t.Moving, 0, 1);
  }
  if (!in.at_end) {
    s.number(&t.RoC);
    s.number(&t.Diam);
    s.number(&t.Def);
  }
  if (!in.at_end) {
    for (int i = 1; i <= Zones; ++i) {
      s.number(&t.Mask[i][0]);
      s.number(&t.Mask[i][1]);
      s.number(&t.KEdata[i][0]);
    }
  }
  bool damaged = s.damaged;
  Section rest{in};
  if (!in.at_end) {
    rest.integer(&t.Mtype2, 0, 1);
    rest.integer(&t.NKE, 1, 4);
  }
  if (!in.at_end) {
    for (int i = 1; i <= Zones; ++i)
      for (int k = 1; k <= FurtherSets; ++k) rest.number(&t.KEdata[i][k]);
  }
  // A file that ends right after the zone lines is complete: it holds one
  // data set.  Any other end before the last number is damage.
  bool ends_after_zones = in.tokens == NumbersToZones && in.at_end;
  if (!ends_after_zones) damaged = damaged || rest.damaged || in.tokens < NumbersInFile;
  if (damaged && damage != nullptr) {
    Section end{in};
    end.note(Got::End, "");
    *damage = !s.problem.empty() ? s.problem : !rest.problem.empty() ? rest.problem : end.problem;
  }
  return !damaged;
}

}  // namespace

bool ReadFile(TestDescription& t, std::FILE* vlm, int NewFile, std::string* damage) {
  ResetTest(t);
  if (NewFile != 0) return true;
  NumberStream in{vlm};
  return ReadNumbers(t, in, damage);
}

bool ReadTestText(TestDescription& t, const std::string& bytes, std::string* damage) {
  ResetTest(t);
  NumberStream in{nullptr, bytes.data(), bytes.data() + bytes.size()};
  return ReadNumbers(t, in, damage);
}

TestRead ReadTestFile(TestDescription& t, const char* path, std::string* damage, std::time_t* date) {
  ResetTest(t);
  std::string bytes;
  switch (ReadTestBytes(path, &bytes, date)) {
    case TestBytes::Read: return ReadTestText(t, bytes, damage) ? TestRead::Complete : TestRead::Damaged;
    case TestBytes::Missing: return TestRead::Missing;
    case TestBytes::NotAFile: return TestRead::NotAFile;
    case TestBytes::TooLarge: return TestRead::TooLarge;
    case TestBytes::Unreadable: break;
  }
  return TestRead::Unreadable;
}

std::string TestFileText(const TestDescription& t) {
  std::string text;
  add_line(text, "%d %d %d\n", t.Nmask, t.Unit, t.Moving);
  add_line(text, "%lf %lf %lf\n", t.RoC, t.Diam, t.Def);
  for (int i = 1; i <= Zones; ++i) add_line(text, "%lf %lf %lf\n", t.Mask[i][0], t.Mask[i][1], t.KEdata[i][0]);
  add_line(text, "%d %d\n", t.Mtype2, t.NKE);
  for (int i = 1; i <= Zones; ++i)
    for (int k = 1; k <= FurtherSets; ++k) add_line(text, "%lf\n", t.KEdata[i][k]);
  return text;
}

namespace {

// A test file's link is followed wherever it points: the user may keep the
// test itself elsewhere.
WriteRules TestRules(Existing existing) {
  WriteRules r;
  r.existing = existing;
  r.links_anywhere = true;
  return r;
}

}  // namespace

bool WriteTestFile(const TestDescription& t, const char* name) {
  if (name[0] == '\0' || std::strchr(name, '/') != nullptr) return false;
  const std::string text = TestFileText(t);
  WriteRules rules = TestRules(Existing::Replace);
  // What the file holds is kept before the new text takes its place.
  rules.before_replace = [name](const char* replaced) { KeepReplacedVersion(name, replaced); };
  if (WriteWholeFile(name, text, rules) != WriteResult::Written) return false;
  KeepVersion(name, text);
  return true;
}

WriteResult WriteNewTestFile(const TestDescription& t, const char* name) {
  if (name[0] == '\0' || std::strchr(name, '/') != nullptr) return WriteResult::Failed;
  const std::string text = TestFileText(t);
  WriteResult result = WriteWholeFile(name, text, TestRules(Existing::Keep));
  if (result == WriteResult::Written) KeepVersion(name, text);
  return result;
}

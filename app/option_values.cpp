/*
 * Turns typed option text into doubles and words the message when the text is unfit. ReadDecimal
 * does the parsing; NumberProblem adds a check on size, RangeProblem builds on that with bounds,
 * and LengthProblem goes to ReadDecimal itself. The value goes out through v only when the text
 * passes, so a caller's default survives a bad option. Shown and Number prepare typed words and
 * bounds for the messages.
 */
#include "app/option_values.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "analysis/mask.h"

namespace {

// A bound as a message shows it: 80, 0.5, 1e-6, 1e6.
std::string Number(double v) {
  char S[32];
  std::snprintf(S, sizeof S, "%g", v);
  std::string s = S;
  std::size_t e = s.find('e');
  if (e != std::string::npos) {
    std::size_t digits = e + 1;
    // %g pads the exponent to two digits: 1e+06 loses its plus and one zero to give 1e6, while
    // 1e-06 keeps its minus and gives 1e-6.
    if (s[digits] == '+') s.erase(digits, 1);
    if (s[digits] == '-') digits++;
    while (s.size() > digits + 1 && s[digits] == '0') s.erase(digits, 1);
  }
  return s;
}

}  // namespace

std::string Shown(const std::string& word) {
  constexpr std::size_t Most = 100;
  std::string s;
  for (char c : word) {
    auto byte = static_cast<unsigned char>(c);
    // A byte 10xxxxxx continues a UTF-8 character, so the cut waits for the next character's first
    // byte; a word of exactly 100 bytes gets no dots.
    if (s.size() >= Most && (byte & 0xc0) != 0x80) return s + "...";
    s += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  return s;
}

bool ReadDecimal(const std::string& text, double* v) {
  if (text.empty() || text.find_first_not_of("+-0123456789.eE") != std::string::npos) return false;
  char* end = nullptr;
  double x = std::strtod(text.c_str(), &end);
  // Catches what the character filter lets through: 1e and 1-2 stop strtod early, and 1e999
  // overflows to infinity.
  if (end != text.c_str() + text.size() || !std::isfinite(x)) return false;
  *v = x;
  return true;
}

namespace {

std::string NotANumber(const std::string& option, const std::string& text) {
  return option + " needs a number, not '" + Shown(text) + "'";
}

}  // namespace

std::string NumberProblem(const std::string& option, const std::string& text, double* v) {
  double x;
  if (!ReadDecimal(text, &x)) return NotANumber(option, text);
  // Below DBL_MIN a double keeps ever fewer digits: 1e-320 is 9.99989e-321.
  if (x != 0 && std::fabs(x) < DBL_MIN)
    return option + " " + Shown(text) + " is too small a number to compute with (below " +
           Number(2.3e-308) + " in size)";
  *v = x;
  return "";
}

std::string LengthProblem(const std::string& option, const std::string& text, int Unit,
                          double* v) {
  double x;
  if (!ReadDecimal(text, &x)) return NotANumber(option, text);
  if (!(x > 0)) return option + " must be a positive number, not " + Shown(text);
  // Millimetres serve the comparison alone; v receives the length in the unit typed.
  double mm = Unit != 0 ? x * MmPerInch : x;
  if (mm < ShortestLength || mm > LongestLength)
    return option + " must lie between " + Number(ShortestLength) + " and " +
           Number(LongestLength) + " mm, as the setup panel holds it, not " + Shown(text) +
           (Unit != 0 ? " in" : "");
  *v = x;
  return "";
}

std::string RangeProblem(const std::string& option, const std::string& text, double low,
                         bool low_open, double high, const char* unit, double* v) {
  double x;
  std::string problem = NumberProblem(option, text, &x);
  if (!problem.empty()) return problem;
  if (x < low || (low_open && x == low) || x > high)
    return option + " must be " + (low_open ? "above " : "from ") + Number(low) +
           (low_open ? " and at most " : " to ") + Number(high) + " " + unit + ", not " +
           Shown(text);
  *v = x;
  return "";
}

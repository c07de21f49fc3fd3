/*
 * Writes numbers as text and reads typed text back. number_length measures a decimal number by
 * hand, so that the hex, inf and nan forms strtod accepts do not pass whole. read_number takes the
 * number at the start and ignores what follows, while read_typed_number wants the whole trimmed
 * text; both leave *value alone when they fail.
 */
#include "ui/numtext.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

void gcvt_text(double v, int N, char* out, std::size_t size) {
  std::snprintf(out, size, "%.*g", N, v);
}

namespace {

std::size_t skip_digits(const char* s, std::size_t i) {
  while (std::isdigit(static_cast<unsigned char>(s[i]))) i++;
  return i;
}

// Length of the decimal number at the start of s, 0 when there is none.
std::size_t number_length(const char* s) {
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') i++;
  std::size_t int_end = skip_digits(s, i);
  bool digits = int_end > i;
  i = int_end;
  if (s[i] == '.') {
    std::size_t frac_end = skip_digits(s, i + 1);
    // Digits on one side of the point are enough: "5." and ".5" are numbers, a lone point is not.
    digits = digits || frac_end > i + 1;
    i = frac_end;
  }
  if (!digits) return 0;
  if (s[i] == 'e' || s[i] == 'E') {
    std::size_t j = i + 1;
    if (s[j] == '+' || s[j] == '-') j++;
    std::size_t exp_end = skip_digits(s, j);
    // An exponent counts only with digits: in "2e+" the length stays 1.
    if (exp_end > j) i = exp_end;
  }
  return i;
}

}  // namespace

bool read_number(const char* S, double* value) {
  while (std::isspace(static_cast<unsigned char>(*S))) S++;
  std::size_t n = number_length(S);
  char text[96];
  // A number that does not fit with its ending zero is refused, since cutting it would change its
  // value.
  if (n == 0 || n >= sizeof text) return false;
  for (std::size_t i = 0; i < n; i++) text[i] = S[i];
  text[n] = 0;
  double v = std::strtod(text, nullptr);
  if (!std::isfinite(v)) return false;
  *value = v;
  return true;
}

namespace {

// S without the blanks around it.
std::string trimmed(const char* S) {
  std::string t(S);
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!t.empty() && blank(t.back())) t.pop_back();
  std::size_t first = 0;
  while (first < t.size() && blank(t[first])) first++;
  return t.substr(first);
}

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

Refusal read_typed_number(const char* S, double* value) {
  std::string t = trimmed(S);
  if (t.empty()) return Refusal::Empty;
  // A comma between digits is a decimal point: "1,5" reads as 1.5. "1,234,5" becomes "1.234.5",
  // whose number ends after 5 of 7 characters, so it is refused below.
  for (std::size_t i = 1; i + 1 < t.size(); i++)
    if (t[i] == ',' && digit(t[i - 1]) && digit(t[i + 1])) t[i] = '.';
  if (number_length(t.c_str()) != t.size()) return Refusal::NotNumber;
  double v = std::strtod(t.c_str(), nullptr);
  if (!std::isfinite(v)) return Refusal::NotFinite;
  *value = v;
  return Refusal::None;
}

Refusal check_typed_integer(const char* S) {
  std::string t = trimmed(S);
  if (t.empty()) return Refusal::Empty;
  std::size_t i = t[0] == '+' || t[0] == '-' ? 1 : 0;
  if (i == t.size()) return Refusal::NotInteger;
  for (; i < t.size(); i++)
    if (!digit(t[i])) return Refusal::NotInteger;
  return Refusal::None;
}

long read_integer(const char* S) {
  while (std::isspace(static_cast<unsigned char>(*S))) S++;
  bool negative = *S == '-';
  if (*S == '+' || *S == '-') S++;
  long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*S)); S++) {
    int d = *S - '0';
    // Tested before multiplying, so that v * 10 + d cannot overflow: with LONG_MAX 2147483647 and
    // d = 8, v may be at most 214748363. Beyond that the result stays at the limit.
    if (v > (LONG_MAX - d) / 10) return negative ? LONG_MIN : LONG_MAX;
    v = v * 10 + d;
  }
  return negative ? -v : v;
}

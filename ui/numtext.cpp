#include "ui/numtext.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    digits = digits || frac_end > i + 1;
    i = frac_end;
  }
  if (!digits) return 0;
  if (s[i] == 'e' || s[i] == 'E') {
    std::size_t j = i + 1;
    if (s[j] == '+' || s[j] == '-') j++;
    std::size_t exp_end = skip_digits(s, j);
    if (exp_end > j) i = exp_end;
  }
  return i;
}

}  // namespace

bool read_number(const char* S, double* value) {
  while (std::isspace(static_cast<unsigned char>(*S))) S++;
  std::size_t n = number_length(S);
  char text[96];
  if (n == 0 || n >= sizeof text) return false;
  for (std::size_t i = 0; i < n; i++) text[i] = S[i];
  text[n] = 0;
  double v = std::strtod(text, nullptr);
  if (!std::isfinite(v)) return false;
  *value = v;
  return true;
}

long read_integer(const char* S) {
  while (std::isspace(static_cast<unsigned char>(*S))) S++;
  bool negative = *S == '-';
  if (*S == '+' || *S == '-') S++;
  long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*S)); S++) {
    int d = *S - '0';
    if (v > (LONG_MAX - d) / 10) return negative ? LONG_MIN : LONG_MAX;
    v = v * 10 + d;
  }
  return negative ? -v : v;
}

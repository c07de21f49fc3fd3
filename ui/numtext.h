// Number formatting and parsing as the panels show and read numbers.
#pragma once

#include <cstddef>

// The general (%g) conversion of v with N significant digits into out, as
// gcvt gives it: "1234.6", "0.012346", "1e+03".
void gcvt_text(double v, int N, char* out, std::size_t size);

// Reads the longest leading decimal number of S, after blanks: sign, digits
// with an optional point, an optional exponent.  False when S does not begin
// with one or when its value is not finite (1e999).
bool read_number(const char* S, double* value);

// The integer of S as atol reads it: blanks, a sign, digits; 0 without
// digits.  Saturates instead of overflowing.
long read_integer(const char* S);

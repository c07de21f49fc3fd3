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

// Why a text typed into a number field is not taken, if it is not.
enum class Refusal {
  None,        // taken
  Empty,       // nothing but blanks
  NotNumber,   // not wholly one number
  NotFinite,   // a number too large for any value (1e999)
  NotInteger,  // not wholly a whole number, where one is asked for
};

// Reads S as a number field takes it: blanks around it aside, the whole
// text one decimal number (sign, digits with an optional point, an
// optional exponent), a comma between two digits read as the point
// ("10,12" is 10.12).  Anything more refuses it ("1x", "0.5.5"); *value
// is set only when it is taken.
Refusal read_typed_number(const char* S, double* value);

// Whether S, blanks around it aside, is wholly a whole number: an
// optional sign and digits.
Refusal check_typed_integer(const char* S);

// The integer of S as atol reads it: blanks, a sign, digits; 0 without
// digits.  Saturates instead of overflowing.
long read_integer(const char* S);

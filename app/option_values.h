// The values typed on the command line and in the page's forms: numbers in
// decimal only, lengths within the setup panel's check, and words as a
// message shows them.
#pragma once

#include <string>

// A word as a message shows it: control characters as '?', cut after 100
// bytes.
std::string Shown(const std::string& word);

// The value of a decimal number: an optional sign, digits with an optional
// point, an optional exponent (2.5e-3), and nothing else: no blanks, no
// 0x10, inf or nan.  False for any other text and for a value beyond the
// doubles.
bool ReadDecimal(const std::string& text, double* v);

// Each of these is empty when `text` is fit, its value then in *v; else
// the message, which names the option and the cause.

// A decimal number, 0 or of a size a double holds to all its digits (not
// 1e-320): "--conic needs a number, not 'x'".
std::string NumberProblem(const std::string& option, const std::string& text, double* v);

// A length in the unit `Unit` (0 mm, 1 in) that the setup panel's check
// takes, from ShortestLength to LongestLength mm: "--roc must be a positive
// number, not -5", "--roc must lie between 1e-6 and 1e6 mm, as the setup
// panel holds it, not 1e+154".
std::string LengthProblem(const std::string& option, const std::string& text, int Unit, double* v);

// A decimal number from `low` to `high` (above `low` when low_open), in
// `unit` ("per cent", "mm"): "--obstruction must be from 0 to 80 per cent,
// not 81".
std::string RangeProblem(const std::string& option, const std::string& text, double low,
                         bool low_open, double high, const char* unit, double* v);

/*
 * Checks the conversions between numbers and text declared in ui/numtext.h against tables of
 * inputs and exact results. A double is written to N significant digits, and doubles and integers
 * are read from the start of a text.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ui/numtext.h"

namespace {

TEST(Gcvt, GeneralConversion) {
  // N counts significant digits, and the exponent form starts once the exponent reaches N: 1000
  // stays 1000 with 5 but becomes 1e+03 with 3.
  struct { double v; int N; const char* text; } cases[] = {
      {1000, 5, "1000"}, {1234.5678, 5, "1234.6"}, {0.0123456, 5, "0.012346"},
      {1000, 3, "1e+03"}, {100000, 5, "1e+05"}, {0.00001234, 4, "1.234e-05"},
      {0.0001, 4, "0.0001"}, {-1, 5, "-1"}, {0, 5, "0"}, {96.5, 5, "96.5"}};
  for (auto c : cases) {
    char out[32];
    gcvt_text(c.v, c.N, out, sizeof out);
    EXPECT_STREQ(out, c.text) << c.v;
  }
}

TEST(ReadNumber, LongestLeadingNumber) {
  // An unfinished exponent is left out, so 1e+ reads as 1; overflow fails, but underflow reads as
  // 0.
  struct { const char* text; bool ok; double v; } cases[] = {
      {"12abc", true, 12}, {"  -3.5", true, -3.5}, {".5", true, 0.5}, {"5.", true, 5},
      {"1e3", true, 1000}, {"1e", true, 1}, {"1e+", true, 1}, {"-", false, 0}, {".", false, 0},
      {"", false, 0}, {"abc", false, 0}, {"inf", false, 0}, {"nan", false, 0},
      {"1e999", false, 0}, {"-1e999", false, 0}, {"0x10", true, 0}, {"+7", true, 7},
      {"1e-999", true, 0}};
  for (auto c : cases) {
    double v = -99;
    EXPECT_EQ(read_number(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.v) << c.text;
    }
  }
}

TEST(ReadInteger, AsAtolReadsIt) {
  EXPECT_EQ(read_integer("12"), 12);
  EXPECT_EQ(read_integer(" -3x"), -3);
  EXPECT_EQ(read_integer("x3"), 0);
  EXPECT_EQ(read_integer(""), 0);
  EXPECT_EQ(read_integer("99999999999999999999999"), LONG_MAX);
  EXPECT_EQ(read_integer("-99999999999999999999999"), LONG_MIN);
}

}  // namespace

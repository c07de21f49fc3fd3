#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/harness.h"
#include "tests/support/names.h"
#include "ui/box.h"
#include "ui/fields.h"
#include "ui/keys.h"

namespace {

const box Rest = MakeTextBox(370, 85, AtRest, 7);
const box Edit = MakeTextBox(370, 85, Editing, 7);

struct DoubleCase {
  double start;
  int N;
  const char* keys;
  bool returns;
  double stored;
  const char* shown;  // in the rest box (green) on return, else in the edit box (cyan)
  int motion, special, function;
};

std::string case_name(const DoubleCase& c) { return c.keys; }

class NumberField : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(NumberField, EditsAndStores) {
  const DoubleCase& c = GetParam();
  TestRecord t = started_record();
  double x = c.start;
  bool returned = run_with_keys(c.keys, [&] { Input_double(t, Rest, Edit, &x, c.N); });
  ASSERT_EQ(returned, c.returns);
  EXPECT_EQ(x, c.stored);
  int n = static_cast<int>(std::strlen(c.shown));
  EXPECT_EQ(text_at(Rest.x1 + 4, Rest.y2 - 10, n, c.returns ? Green : Cyan), c.shown);
  if (c.returns) {
    EXPECT_EQ(t.motion, c.motion);
    EXPECT_EQ(t.special, c.special);
    EXPECT_EQ(t.function, c.function);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberField,
    ::testing::Values(
        DoubleCase{1000, 5, "\"2\" Enter", true, 2, "2", 0, SpEnter, 0},
        DoubleCase{1234.5, 5, "Backspace Enter", true, 1234, "1234", 0, SpEnter, 0},
        DoubleCase{1234.5, 5, "Del \"9\" Enter", true, 934.5, "934.5", 0, SpEnter, 0},
        DoubleCase{0, 5, "\"12345678\"", false, 0, "1234568", 0, 0, 0},
        DoubleCase{0, 5, "\"12345678\" Enter", true, 1234568, "1.2346e+06", 0, SpEnter, 0},
        DoubleCase{1.5, 5, "Del Del Del Esc", false, 1.5, "", 0, 0, 0},
        DoubleCase{1.5, 5, "Del Del Del Esc F4 \"7\" Esc", true, 7, "7", 0, SpEsc, 0},
        DoubleCase{42, 5, "Up", true, 42, "42", MotUp, 0, 0},
        DoubleCase{1234.5678, 5, "Enter", true, 1234.6, "1234.6", 0, SpEnter, 0},
        DoubleCase{0.0123456, 5, "Down", true, 0.012346, "0.012346", MotDown, 0, 0},
        DoubleCase{5, 4, "\"12abc\" Enter", true, 12, "12", 0, SpEnter, 0},
        DoubleCase{5, 4, "\"abc\" Enter", false, 5, "abc", 0, 0, 0},
        DoubleCase{5, 5, "\"1e999\" Enter", false, 5, "1e999", 0, 0, 0},
        DoubleCase{5, 5, "\"inf\" Enter Backspace Backspace Backspace \"-3\" Left", true, -3, "-3", MotLeft, 0, 0},
        DoubleCase{5, 5, "\"nan\" Enter", false, 5, "nan", 0, 0, 0},
        DoubleCase{5, 5, "\"1e\" Right", true, 1, "1", MotRight, 0, 0},
        DoubleCase{5, 5, "\".5\" F4", true, 0.5, "0.5", 0, 0, 4},
        DoubleCase{5, 5, "\"9\" Space Tab Home PgDn Ins C-Left S-Tab F11 Enter", true, 9, "9", 0, SpEnter, 0},
        DoubleCase{5, 5, "Backspace Backspace \"3\" Enter", true, 3, "3", 0, SpEnter, 0},
        DoubleCase{-1, 5, "A-F10", true, -1, "-1", 0, 0, 40}),
    ByCaseName());

struct StringCase {
  const char* start;
  int N;
  const char* keys;
  const char* result;
  int motion, special, function;
};

std::string case_name(const StringCase& c) { return c.keys; }

class TextField : public ::testing::TestWithParam<StringCase> {};

TEST_P(TextField, EditsInPlace) {
  const StringCase& c = GetParam();
  TestRecord t = started_record();
  char S[80];
  std::strcpy(S, c.start);
  ASSERT_TRUE(run_with_keys(c.keys, [&] { Input_string(t, Edit, S, c.N); }));
  EXPECT_STREQ(S, c.result);
  EXPECT_TRUE(shows(Edit.x1 + 4, Edit.y2 - 10, c.result, Cyan));
  EXPECT_EQ(t.motion, c.motion);
  EXPECT_EQ(t.special, c.special);
  EXPECT_EQ(t.function, c.function);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextField,
    ::testing::Values(StringCase{"3", 2, "\"123\" Enter", "12", 0, SpEnter, 0},
                      StringCase{"12", 2, "Backspace \"5\" Enter", "5", 0, SpEnter, 0},
                      StringCase{"", 8, "\"abcdefghi\" Enter", "abcdefgh", 0, SpEnter, 0},
                      StringCase{"ab", 8, "Del Esc", "ab", 0, SpEsc, 0},
                      StringCase{"", 8, "Backspace \"x\" Backspace Backspace F2", "", 0, 0, 2},
                      StringCase{"7", 2, "\"4\" Down", "4", MotDown, 0, 0}),
    ByCaseName());

}  // namespace

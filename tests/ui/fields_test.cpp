/*
 * Drives the two field editors with scripted keys and checks the value, the text on screen and the
 * key that ended the edit. run_with_keys returns true when the edit ends and false when the keys
 * run out with the field still open. The tables supply the cases, and case_name makes each case's
 * keys its test name, so two rows of one table must not reduce to the same name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/pc_keys.h"
#include "tests/support/harness.h"
#include "tests/support/names.h"
#include "ui/box.h"
#include "ui/fields.h"
#include "ui/keys.h"

namespace {

// Both boxes cover the same place; only the colours tell a finished number from one being edited.
const box Rest = MakeTextBox(370, 85, AtRest, 7);
const box Edit = MakeTextBox(370, 85, Editing, 7);

// If returns is false the edit is still open, so stored repeats the starting value and ended is
// not compared.
struct DoubleCase {
  double start;
  int N;
  const char* keys;
  bool returns;
  double stored;
  const char* shown;  // in the rest box (green) on return, else in the edit box (cyan)
  Key ended;          // the key that ended the edit
};

std::string case_name(const DoubleCase& c) { return c.keys; }

class NumberField : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(NumberField, EditsAndStores) {
  const DoubleCase& c = GetParam();
  TestRecord t = started_record();
  double x = c.start;
  Key ended;
  bool returned = run_with_keys(c.keys, [&] { ended = Input_double(t.nav, Rest, Edit, &x, c.N); });
  ASSERT_EQ(returned, c.returns);
  EXPECT_EQ(x, c.stored);
  int n = static_cast<int>(std::strlen(c.shown));
  // n is the expected text's length, so characters after it are not compared.
  EXPECT_EQ(text_at(Rest.x1 + 4, Rest.y2 - 10, n, c.returns ? Green : Cyan), c.shown);
  if (c.returns) {
    EXPECT_EQ(ended, c.ended);
  }
}

// The first character typed replaces the old number, while Backspace or Del first keeps it for
// editing: 1234.5 becomes 1234 or, with 9 in front, 934.5. A full field of seven characters swaps
// its last one, so 12345678 reads 1234568. The text is what gets stored, so 1234.5678, shown to
// five digits, becomes 1234.6. Empty text holds the field open even on Esc, and text that is no
// finite number does so on Enter; "1e" is refused until a 3 makes it 1000. A comma counts as the
// decimal point.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberField,
    ::testing::Values(
        DoubleCase{1000, 5, "\"2\" Enter", true, 2, "2", as_key(Special::Enter)},
        DoubleCase{1234.5, 5, "Backspace Enter", true, 1234, "1234", as_key(Special::Enter)},
        DoubleCase{1234.5, 5, "Del \"9\" Enter", true, 934.5, "934.5", as_key(Special::Enter)},
        DoubleCase{0, 5, "\"12345678\"", false, 0, "1234568", Key{}},
        DoubleCase{0, 5, "\"12345678\" Enter", true, 1234568, "1.2346e+06", as_key(Special::Enter)},
        DoubleCase{1.5, 5, "Del Del Del Esc", false, 1.5, "", Key{}},
        DoubleCase{1.5, 5, "Del Del Del Esc F4 \"7\" Esc", true, 7, "7", as_key(Special::Esc)},
        DoubleCase{42, 5, "Up", true, 42, "42", as_key(Motion::Up)},
        DoubleCase{1234.5678, 5, "Enter", true, 1234.6, "1234.6", as_key(Special::Enter)},
        DoubleCase{0.0123456, 5, "Down", true, 0.012346, "0.012346", as_key(Motion::Down)},
        DoubleCase{5, 4, "\"12abc\" Enter", false, 5, "12abc", Key{}},
        DoubleCase{5, 4, "\"12abc\" Enter Backspace Backspace Backspace Enter", true, 12, "12", as_key(Special::Enter)},
        DoubleCase{5, 5, "\"10,12\" Enter", true, 10.12, "10.12", as_key(Special::Enter)},
        DoubleCase{5, 4, "\"abc\" Enter", false, 5, "abc", Key{}},
        DoubleCase{5, 5, "\"1e999\" Enter", false, 5, "1e999", Key{}},
        DoubleCase{5, 5, "\"inf\" Enter Backspace Backspace Backspace \"-3\" Left", true, -3, "-3", as_key(Motion::Left)},
        DoubleCase{5, 5, "\"nan\" Enter", false, 5, "nan", Key{}},
        DoubleCase{5, 5, "\"1e\" Right", false, 5, "1e", Key{}},
        DoubleCase{5, 5, "\"1e\" Right \"3\" Right", true, 1000, "1000", as_key(Motion::Right)},
        DoubleCase{5, 5, "\".5\" F4", true, 0.5, "0.5", function_key(4)},
        DoubleCase{5, 5, "\"9\" Space Tab Home PgDn Ins C-Left S-Tab F11 Enter", true, 9, "9", as_key(Special::Enter)},
        DoubleCase{5, 5, "Backspace Backspace \"3\" Enter", true, 3, "3", as_key(Special::Enter)},
        DoubleCase{-1, 5, "A-F10", true, -1, "-1", function_key(40)}),
    ByCaseName());

// N is the longest text allowed; characters past it are dropped, so "123" with N = 2 gives "12".
struct StringCase {
  const char* start;
  int N;
  const char* keys;
  const char* result;
  Key ended;
};

std::string case_name(const StringCase& c) { return c.keys; }

class TextField : public ::testing::TestWithParam<StringCase> {};

TEST_P(TextField, EditsInPlace) {
  const StringCase& c = GetParam();
  TestRecord t = started_record();
  char S[80];
  std::strcpy(S, c.start);
  Key ended;
  ASSERT_TRUE(run_with_keys(c.keys, [&] { ended = Input_string(t.nav, Edit, S, c.N); }));
  EXPECT_STREQ(S, c.result);
  // A text longer than the box shows its end after a '<'.
  const std::size_t room = (Edit.x2 - Edit.x1 - 8) / 8;
  // The box has room for (64 - 8) / 8 = 7 characters, so "abcdefgh" shows as "<cdefgh".
  std::string shown = c.result;
  if (shown.size() > room) shown = "<" + shown.substr(shown.size() - (room - 1));
  EXPECT_TRUE(shows(Edit.x1 + 4, Edit.y2 - 10, shown, Cyan));
  EXPECT_EQ(ended, c.ended);
}

// Del leaves the text as it is; after Backspace on "12", typing 5 leaves just "5".
INSTANTIATE_TEST_SUITE_P(
    Table, TextField,
    ::testing::Values(StringCase{"3", 2, "\"123\" Enter", "12", as_key(Special::Enter)},
                      StringCase{"12", 2, "Backspace \"5\" Enter", "5", as_key(Special::Enter)},
                      StringCase{"", 8, "\"abcdefghi\" Enter", "abcdefgh", as_key(Special::Enter)},
                      StringCase{"ab", 8, "Del Esc", "ab", as_key(Special::Esc)},
                      StringCase{"", 8, "Backspace \"x\" Backspace Backspace F2", "", function_key(2)},
                      StringCase{"7", 2, "\"4\" Down", "4", as_key(Motion::Down)}),
    ByCaseName());

// A key of a screen ends an edit as a function key does; an Alt key that
// leads nowhere is ignored, as every specified screen ignores it.
TEST(FieldKeys, AKeyOfAScreenEndsTheEdit) {
  // Rows gives a destination to Alt-V alone, so A-q between the digits is passed over and the
  // value becomes 25.
  static constexpr ScreenRow Rows[] = {{ScreenId::Stars, extended_key(alt_scan('v')), nullptr}};
  Navigation nav{ScreenId::Surface, ScreenId::Surface, Rows};
  started_record();
  double x = 1;
  Key ended;
  ASSERT_TRUE(run_with_keys("\"2\" A-q \"5\" A-v", [&] { ended = Input_double(nav, Rest, Edit, &x, 5); }));
  EXPECT_EQ(ended, extended_key(alt_scan('v')));
  EXPECT_EQ(x, 25);
  EXPECT_EQ(nav.destination(ended), ScreenId::Stars);
  char S[8] = "";
  // The edit is still open here, yet S already holds the text: Input_string writes into the
  // caller's buffer as keys arrive.
  ASSERT_FALSE(run_with_keys("\"ab\" A-q", [&] { Input_string(nav, Edit, S, 4); }));
  EXPECT_STREQ(S, "ab");
}

}  // namespace

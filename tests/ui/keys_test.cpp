#include <gtest/gtest.h>

#include "platform/pc_keys.h"
#include "tests/support/harness.h"
#include "tests/support/names.h"
#include "ui/input.h"

namespace {

struct KeyCase {
  const char* script;
  Key key;
};

std::string case_name(const KeyCase& c) { return c.script; }

class KeyDecoding : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoding, SortsTheKey) {
  const KeyCase& c = GetParam();
  use_keys(c.script);
  Navigation nav;
  EXPECT_EQ(read_key(nav), c.key);
  EXPECT_EQ(script_pending_bytes(), 0);
}

constexpr Key Fn(int n) { return function_key(n); }
constexpr Key M(Motion m) { return as_key(m); }
constexpr Key Sp(Special s) { return as_key(s); }

// The scan codes 69 and 70 follow F10 and count as functions 11 and 12;
// 30 is Alt+A, which no specified screen takes, and F11 neither.  A plain
// byte is a typed character, even one that equals a scan code (72 Up, 59
// F1).  F12 shows the help page, which the next key leaves.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyDecoding,
    ::testing::Values(
        KeyCase{"F1", Fn(1)}, KeyCase{"F10", Fn(10)}, KeyCase{"S-F1", Fn(11)},
        KeyCase{"C-F1", Fn(21)}, KeyCase{"A-F10", Fn(40)}, KeyCase{"byte:0 byte:69", Fn(11)},
        KeyCase{"byte:0 byte:70", Fn(12)}, KeyCase{"F11", extended_key(scan::F11)},
        KeyCase{"F12 Esc Up", M(Motion::Up)}, KeyCase{"byte:0 byte:30", extended_key(alt_scan('a'))},
        KeyCase{"A-v", extended_key(47)}, KeyCase{"A-M", extended_key(50)},
        KeyCase{"Home", M(Motion::Home)}, KeyCase{"Up", M(Motion::Up)},
        KeyCase{"PgUp", M(Motion::PgUp)}, KeyCase{"Left", M(Motion::Left)},
        KeyCase{"Right", M(Motion::Right)}, KeyCase{"End", M(Motion::End)},
        KeyCase{"Down", M(Motion::Down)}, KeyCase{"PgDn", M(Motion::PgDn)},
        KeyCase{"C-Home", M(Motion::CtrlHome)}, KeyCase{"C-PgUp", M(Motion::CtrlPgUp)},
        KeyCase{"C-Left", M(Motion::CtrlLeft)}, KeyCase{"C-Right", M(Motion::CtrlRight)},
        KeyCase{"C-End", M(Motion::CtrlEnd)}, KeyCase{"C-PgDn", M(Motion::CtrlPgDn)},
        KeyCase{"Ins", Sp(Special::Ins)}, KeyCase{"Del", Sp(Special::Del)},
        KeyCase{"S-Tab", Sp(Special::ShiftTab)}, KeyCase{"Space", Sp(Special::Space)},
        KeyCase{"Enter", Sp(Special::Enter)}, KeyCase{"Backspace", Sp(Special::Backspace)},
        KeyCase{"Esc", Sp(Special::Esc)}, KeyCase{"Tab", Sp(Special::Tab)},
        KeyCase{"\"A\"", typed_key('A')}, KeyCase{"byte:72", typed_key(72)},
        KeyCase{"byte:255", typed_key(255)}, KeyCase{"byte:59", typed_key(59)}),
    ByCaseName());

TEST(KeyDecodingRanges, FunctionNumbersCoverBothRanges) {
  for (int code = 0; code < 256; code++) {
    // F12 shows the help, which the next key leaves; read_key then reads one more.
    use_keys("byte:0 byte:" + std::to_string(code) + (code == scan::F12 ? " Esc Esc" : ""));
    Navigation nav;
    Key k = read_key(nav);
    int want = code >= scan::F1 && code <= scan::F10 + 2     ? code - scan::F1 + 1
               : code >= scan::ShiftF1 && code <= scan::AltF10 ? code - scan::ShiftF1 + 11
                                                               : 0;
    EXPECT_EQ(k.function(), want) << "scan code " << code;
    if (want == 0 && k.kind != KeyKind::Motion && k.kind != KeyKind::Special && code != scan::F12) {
      EXPECT_EQ(k, extended_key(code)) << "scan code " << code;
    }
  }
}

// The letters of the PC's three letter rows, in either case, and the digits.
TEST(AltKeys, ScanCodesOfTheLetterRows) {
  const struct {
    char c;
    int scan;
  } cases[] = {{'q', 16}, {'p', 25}, {'a', 30}, {'l', 38}, {'z', 44}, {'m', 50}, {'V', 47},
               {'1', 120}, {'9', 128}, {'0', 129}, {'-', -1}, {'!', -1}};
  for (const auto& c : cases) EXPECT_EQ(alt_scan(c.c), c.scan) << c.c;
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/pc_keys.h"
#include "tests/support/harness.h"
#include "tests/support/names.h"
#include "ui/keys.h"

namespace {

struct KeyCase {
  const char* script;
  int result, motion, special, function, extended;
};

std::string case_name(const KeyCase& c) { return c.script; }

class KeyDecoding : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoding, SortsTheKey) {
  const KeyCase& c = GetParam();
  use_keys(c.script);
  int m = -1, s = -1, f = -1, esc = -1;
  int r = key(&m, &s, &f, &esc);
  EXPECT_EQ(r, c.result);
  EXPECT_EQ(m, c.motion);
  EXPECT_EQ(s, c.special);
  EXPECT_EQ(f, c.function);
  EXPECT_EQ(esc, c.extended);
  EXPECT_EQ(script_pending_bytes(), 0);
}

// The scan codes 69 and 70 follow F10 and count as functions 11 and 12;
// 30 is Alt+A, which no screen takes.  A plain byte is a typed character,
// even one that equals a scan code (72 Up, 59 F1).
INSTANTIATE_TEST_SUITE_P(
    Table, KeyDecoding,
    ::testing::Values(
        KeyCase{"F1", scan::F1, 0, 0, 1, 1}, KeyCase{"F10", scan::F10, 0, 0, 10, 1},
        KeyCase{"S-F1", scan::ShiftF1, 0, 0, 11, 1}, KeyCase{"C-F1", extended_key_named("F1")->ctrl, 0, 0, 21, 1},
        KeyCase{"A-F10", scan::AltF10, 0, 0, 40, 1}, KeyCase{"byte:0 byte:69", scan::F10 + 1, 0, 0, 11, 1},
        KeyCase{"byte:0 byte:70", scan::F10 + 2, 0, 0, 12, 1}, KeyCase{"F11", scan::F11, 0, 0, 0, 1},
        KeyCase{"F12 Esc Up", scan::Up, MotUp, 0, 0, 1}, KeyCase{"byte:0 byte:30", alt_scan('a'), 0, 0, 0, 1},
        KeyCase{"Home", scan::Home, MotHome, 0, 0, 1}, KeyCase{"Up", scan::Up, MotUp, 0, 0, 1},
        KeyCase{"PgUp", scan::PgUp, MotPgUp, 0, 0, 1}, KeyCase{"Left", scan::Left, MotLeft, 0, 0, 1},
        KeyCase{"Right", scan::Right, MotRight, 0, 0, 1}, KeyCase{"End", scan::End, MotEnd, 0, 0, 1},
        KeyCase{"Down", scan::Down, MotDown, 0, 0, 1}, KeyCase{"PgDn", scan::PgDn, MotPgDn, 0, 0, 1},
        KeyCase{"C-Home", scan::CtrlHome, MotCtrlHome, 0, 0, 1},
        KeyCase{"C-PgUp", scan::CtrlPgUp, MotCtrlPgUp, 0, 0, 1},
        KeyCase{"C-Left", scan::CtrlLeft, MotCtrlLeft, 0, 0, 1},
        KeyCase{"C-Right", scan::CtrlRight, MotCtrlRight, 0, 0, 1},
        KeyCase{"C-End", scan::CtrlEnd, MotCtrlEnd, 0, 0, 1},
        KeyCase{"C-PgDn", scan::CtrlPgDn, MotCtrlPgDn, 0, 0, 1},
        KeyCase{"Ins", scan::Ins, 0, SpIns, 0, 1}, KeyCase{"Del", scan::Del, 0, SpDel, 0, 1},
        KeyCase{"S-Tab", scan::ShiftTab, 0, SpShiftTab, 0, 1}, KeyCase{"Space", ByteSpace, 0, SpSpace, 0, 0},
        KeyCase{"Enter", ByteEnter, 0, SpEnter, 0, 0}, KeyCase{"Backspace", ByteBackspace, 0, SpBackspace, 0, 0},
        KeyCase{"Esc", ByteEsc, 0, SpEsc, 0, 0}, KeyCase{"Tab", ByteTab, 0, SpTab, 0, 0},
        KeyCase{"\"A\"", 'A', 0, 0, 0, 0}, KeyCase{"byte:72", scan::Up, 0, 0, 0, 0},
        KeyCase{"byte:255", 255, 0, 0, 0, 0}, KeyCase{"byte:59", scan::F1, 0, 0, 0, 0}),
    ByCaseName());

TEST(KeyDecodingRanges, FunctionNumbersCoverBothRanges) {
  for (int code = 0; code < 256; code++) {
    // F12 shows the help, which the next key leaves; key() then reads one more.
    use_keys("byte:0 byte:" + std::to_string(code) + (code == scan::F12 ? " Esc Esc" : ""));
    int m, s, f, esc;
    key(&m, &s, &f, &esc);
    int want = code >= scan::F1 && code <= scan::F10 + 2     ? code - scan::F1 + 1
               : code >= scan::ShiftF1 && code <= scan::AltF10 ? code - scan::ShiftF1 + 11
                                                               : 0;
    EXPECT_EQ(f, want) << "scan code " << code;
    EXPECT_LE((m != 0) + (s != 0) + (f != 0), 1) << "scan code " << code;
  }
}

}  // namespace

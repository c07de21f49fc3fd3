#include <gtest/gtest.h>

#include "tests/support/harness.h"
#include "ui/keys.h"

namespace {

struct KeyCase {
  const char* script;
  int result, motion, special, function, extended;
};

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

INSTANTIATE_TEST_SUITE_P(
    Table, KeyDecoding,
    ::testing::Values(
        KeyCase{"F1", 59, 0, 0, 1, 1}, KeyCase{"F10", 68, 0, 0, 10, 1},
        KeyCase{"S-F1", 84, 0, 0, 11, 1}, KeyCase{"C-F1", 94, 0, 0, 21, 1},
        KeyCase{"A-F10", 113, 0, 0, 40, 1}, KeyCase{"byte:0 byte:69", 69, 0, 0, 11, 1},
        KeyCase{"byte:0 byte:70", 70, 0, 0, 12, 1}, KeyCase{"F11", 133, 0, 0, 0, 1},
        KeyCase{"F12 Esc Up", 72, 2, 0, 0, 1}, KeyCase{"byte:0 byte:30", 30, 0, 0, 0, 1},
        KeyCase{"Home", 71, 1, 0, 0, 1}, KeyCase{"Up", 72, 2, 0, 0, 1},
        KeyCase{"PgUp", 73, 3, 0, 0, 1}, KeyCase{"Left", 75, 4, 0, 0, 1},
        KeyCase{"Right", 77, 5, 0, 0, 1}, KeyCase{"End", 79, 6, 0, 0, 1},
        KeyCase{"Down", 80, 7, 0, 0, 1}, KeyCase{"PgDn", 81, 8, 0, 0, 1},
        KeyCase{"C-Home", 119, 9, 0, 0, 1}, KeyCase{"C-PgUp", 132, 10, 0, 0, 1},
        KeyCase{"C-Left", 115, 11, 0, 0, 1}, KeyCase{"C-Right", 116, 12, 0, 0, 1},
        KeyCase{"C-End", 117, 13, 0, 0, 1}, KeyCase{"C-PgDn", 118, 14, 0, 0, 1},
        KeyCase{"Ins", 82, 0, 1, 0, 1}, KeyCase{"Del", 83, 0, 2, 0, 1},
        KeyCase{"S-Tab", 15, 0, 3, 0, 1}, KeyCase{"Space", 32, 0, 4, 0, 0},
        KeyCase{"Enter", 13, 0, 5, 0, 0}, KeyCase{"Backspace", 8, 0, 6, 0, 0},
        KeyCase{"Esc", 27, 0, 7, 0, 0}, KeyCase{"Tab", 9, 0, 8, 0, 0},
        KeyCase{"\"A\"", 65, 0, 0, 0, 0}, KeyCase{"byte:72", 72, 0, 0, 0, 0},
        KeyCase{"byte:255", 255, 0, 0, 0, 0}, KeyCase{"byte:59", 59, 0, 0, 0, 0}));

TEST(KeyDecodingRanges, FunctionNumbersCoverBothRanges) {
  for (int scan = 0; scan < 256; scan++) {
    // F12 shows the help, which the next key leaves; key() then reads one more.
    use_keys("byte:0 byte:" + std::to_string(scan) + (scan == 134 ? " Esc Esc" : ""));
    int m, s, f, esc;
    key(&m, &s, &f, &esc);
    int want = scan >= 59 && scan <= 70 ? scan - 58 : scan >= 84 && scan <= 113 ? scan - 73 : 0;
    EXPECT_EQ(f, want) << scan;
    EXPECT_LE((m != 0) + (s != 0) + (f != 0), 1) << scan;
  }
}

}  // namespace

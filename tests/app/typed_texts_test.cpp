// What a number field makes of the text typed into it, through the
// program's keys: a number is stored as typed (a comma between digits is
// the decimal point), any other text is refused with its reason on the
// prompt line and the field stays in edit, its text there to be mended.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/main_loop.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/program.h"
#include "ui/box.h"

namespace {

const std::string Load = "Enter Enter ";  // past the intro, then the listed example
const std::string FirstReading = Load + "F3 Down ";  // zone 1, set 1 of the readings

class TypedTexts : public ProgramOnTheExample {
 protected:
  double Zone1Set1 = 0;  // the reading there in mirror8.vlm
  void SetUp() override {
    ProgramOnTheExample::SetUp();
    run(FirstReading);
    Zone1Set1 = t.test.KEdata[1][0];
  }
  // The first n characters of the field being edited: zone 1, set 1 of
  // the readings.
  std::string first_reading_field(std::size_t n) {
    const box& B = t.screen.KEBoxH[1][0];
    return text_at(B.x1 + 4, B.y2 - 10, static_cast<int>(n), Cyan);
  }
};

TEST_F(TypedTexts, AReadingIsStoredAsTypedOrRefusedWithItsReason) {
  struct Case {
    const char* typed;
    double stored;        // when taken
    const char* refusal;  // the prompt line's text when refused
  } cases[] = {
      {"10,12", 10.12, nullptr},
      {"-0,25", -0.25, nullptr},
      {"1,5e1", 15, nullptr},
      {"0.5", 0.5, nullptr},
      {".5", 0.5, nullptr},
      {"5.", 5, nullptr},
      {"+3", 3, nullptr},
      {"1e-2", 0.01, nullptr},
      {"-0", 0, nullptr},
      {"1x", 0, " Not a number: 1x "},
      {"0.5.5", 0, " Not a number: 0.5.5 "},
      {"1,2,3", 0, " Not a number: 1,2,3 "},
      {"10,,1", 0, " Not a number: 10,,1 "},
      {",5", 0, " Not a number: ,5 "},
      {"5,", 0, " Not a number: 5, "},
      {"1e", 0, " Not a number: 1e "},
      {"--1", 0, " Not a number: --1 "},
      {"abc", 0, " Not a number: abc "},
      {"1e999", 0, " Too large a number: 1e999 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    run(FirstReading + "\"" + c.typed + "\" Enter");
    if (c.refusal == nullptr) {
      EXPECT_DOUBLE_EQ(t.test.KEdata[1][0], c.stored);
      EXPECT_TRUE(shows_message(mesloc, " Enter the Knife Edge Reading, positive away from mirror ",
                                Yellow));
      continue;
    }
    EXPECT_EQ(t.test.KEdata[1][0], Zone1Set1) << "a refused text stores nothing";
    EXPECT_TRUE(shows_message(mesloc, c.refusal, White));
    EXPECT_EQ(px(message_text_x(c.refusal) - 3, mesloc + 2), Red);
    EXPECT_EQ(first_reading_field(std::strlen(c.typed)), c.typed)
        << "the field stays in edit with the text typed";
  }
}

TEST_F(TypedTexts, AnEmptyFieldAsksForANumber) {
  run(FirstReading + "Backspace Backspace Backspace Backspace Backspace Backspace Enter");
  EXPECT_TRUE(shows_message(mesloc, " Type a number ", White));
  EXPECT_EQ(t.test.KEdata[1][0], Zone1Set1);
}

// A refused text mended in the field is taken, and the screen is then the
// one a text typed right at once leaves: the prompt line back as it was.
TEST_F(TypedTexts, AMendedTextLeavesTheScreenAsOneTypedRight) {
  run(FirstReading + "\"1\" Enter");
  Framebuffer right = snapshot();
  run(FirstReading + "\"1x\" Enter Backspace Enter");
  EXPECT_EQ(t.test.KEdata[1][0], 1);
  EXPECT_EQ(changed_outside(right, {}), 0);
}

// A refused text keeps every other key from leaving the field, Esc and
// the screens' keys too, so that nothing is stored or saved in its place.
TEST_F(TypedTexts, ARefusedTextHoldsTheField) {
  for (const char* key : {"Esc", "F4", "F2", "Up", "Left", "Right"}) {
    SCOPED_TRACE(key);
    run(FirstReading + "\"2x\" " + key);
    EXPECT_EQ(t.screen.nav.shown, ScreenId::Readings);
    EXPECT_TRUE(shows_message(mesloc, " Not a number: 2x ", White));
    EXPECT_EQ(t.test.KEdata[1][0], Zone1Set1);
  }
}

// The counts take only whole numbers; one out of range is refused as
// before, the prompt (which says the range) back on its line.
TEST_F(TypedTexts, CountsTakeOnlyWholeNumbers) {
  struct Case {
    std::string keys;
    const char* line;  // the prompt line after them
    int colour;
  } cases[] = {
      {Load + "\"1x\" Enter", " Not a whole number: 1x ", White},
      {Load + "\"5,\" Enter", " Not a whole number: 5, ", White},
      {Load + "\"1x\" Enter \"99\" Enter", " Enter the number of zones on your mask, 1<N<16 ", Yellow},
      {Load + "F3 \"2.\" Enter", " Not a whole number: 2. ", White},
      {Load + "F3 \"-\" Enter", " Not a whole number: - ", White},
      {Load + "F3 Backspace Enter", " Type a number ", White},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    run(c.keys);
    EXPECT_TRUE(shows_message(mesloc, c.line, c.colour));
    EXPECT_EQ(t.test.Nmask, 3);
  }
  run(Load + "\"4x\" Enter Backspace Enter");
  EXPECT_EQ(t.test.Nmask, 4);
  run(Load + "F3 \"1,\" Enter Backspace Enter");
  EXPECT_EQ(t.test.NKE, 1);
}

// The setup panel's numbers and the analysis screens' offset go through
// the same editor.
TEST_F(TypedTexts, EveryNumberFieldReadsTheComma) {
  run(Load + "Down Down Down Down \"1524,5\" Enter");
  EXPECT_DOUBLE_EQ(t.test.RoC, 1524.5);
  run(Load + "Down Down Down Down \"15x\" Enter");
  EXPECT_TRUE(shows_message(mesloc, " Not a number: 15x ", White));
  EXPECT_DOUBLE_EQ(t.test.RoC, 96.5);
  run(Load + "F4 \"-0,05\" Enter");
  EXPECT_TRUE(shows_anywhere("-0.05"));
  run(Load + "F4 \"0,0.5\" Enter");
  EXPECT_TRUE(shows_message(mesloc, " Not a number: 0,0.5 ", White));
}

// A reading far off its zone's other sets is named on the line above the
// prompt as soon as it is typed; once mended, the line is gone and the
// screen is the one the right reading gives.
TEST_F(TypedTexts, SetsThatDisagreeAreNamedAboveThePrompt) {
  const std::string TwoSets = Load + "F3 \"2\" Enter Right \"" + g(Zone1Set1, 5) + "\" Enter ";
  const std::string Note = " Check zone 2: its sets disagree far beyond the other zones' ";
  run(TwoSets + "\"4\" Enter");
  EXPECT_TRUE(shows_message(mesloc - 20, Note, White));
  EXPECT_EQ(px(message_text_x(Note) - 3, mesloc - 18), Red);
  std::string zone2 = g(t.test.KEdata[2][0], 5);
  run(TwoSets + "\"4\" Enter Up \"" + zone2 + "\" Enter");
  Framebuffer mended = snapshot();
  EXPECT_EQ(count_colour(0, mesloc - 20, ScreenW - 1, mesloc - 6, Black), ScreenW * 15);
  run(TwoSets + "\"" + zone2 + "\" Enter Up Enter");
  EXPECT_EQ(changed_outside(mended, {}), 0);
}

}  // namespace

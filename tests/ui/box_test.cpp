/*
 * Draws boxes, messages and titles on the headless screen and reads the pixels back. The expected
 * positions follow from characters 8 pixels wide, set 4 pixels in from the frame, in boxes 14
 * pixels from top to bottom edge. Each test of the fixture begins with initgraph and a black
 * screen, which the counts rely on.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.h"
#include "ui/box.h"

namespace {

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override { initgraph(); }
};

TEST_F(Boxes, MakeTextBoxSizesForItsCharacters) {
  // Two characters take 2 * 8 + 8 = 24 pixels, so x2 is 394. Making the box draws nothing, hence
  // the all-black count.
  box B = MakeTextBox(370, 25, AtRest, 2);
  EXPECT_EQ(B.x1, 370);
  EXPECT_EQ(B.y1, 25);
  EXPECT_EQ(B.x2, 394);
  EXPECT_EQ(B.y2, 39);
  EXPECT_EQ(count_colour(0, 0, 639, 479, Black), 640 * 480);
}

TEST_F(Boxes, BoxTextFillsFramesAndWritesFourPixelsIn) {
  box B = MakeTextBox(100, 50, Editing, 4);
  BoxText(B, "12.5");
  EXPECT_EQ(px(100, 50), Magenta);
  EXPECT_EQ(px(140, 64), Magenta);
  EXPECT_EQ(px(101, 51), Blue);
  EXPECT_TRUE(shows(104, 54, "12.5", Cyan));
  // The second call has to wipe the longer text: columns 112 to 135 held its last three
  // characters.
  BoxText(B, "7");
  EXPECT_TRUE(shows(104, 54, "7   ", Cyan) || text_at(104, 54, 1, Cyan) == "7");
  EXPECT_EQ(count_colour(112, 54, 135, 61, Cyan), 0);
}

TEST_F(Boxes, BoxTextWithEmptyTextDrawsTheBoxAlone) {
  box B = MakeTextBox(10, 10, {Red, White, White}, 3);
  BoxText(B, "");
  // The frame runs from 10 to 42 across and 10 to 24 down, which leaves 31 by 13 pixels of fill.
  EXPECT_EQ(count_colour(11, 11, 41, 23, Red), 31 * 13);
}

TEST_F(Boxes, LongTextRunsPastTheBox) {
  BoxText(MakeTextBox(10, 10, AtRest, 2), "12345");
  EXPECT_TRUE(shows(14, 14, "12345", Green));
}

TEST_F(Boxes, CenterTextCentresOnColumn320) {
  setcolor(14);
  CenterText(100, "0123456789");
  EXPECT_TRUE(shows(280, 100, "0123456789", Yellow));
}

TEST_F(Boxes, MessageStylesAndPlacement) {
  const std::string S(20, 'x');
  struct { MessageStyle style; int fill, frame, text; } styles[] = {
      {PromptStyle, 1, 15, 14}, {PlainStyle, 1, 15, 15}, {ErrorStyle, 4, 15, 15}, {TitleStyle, 8, 15, 15}};
  for (auto s : styles) {
    initgraph();
    // Twenty characters are 160 pixels and messages centre on 322: the text starts at 242, and the
    // frame stands at 238 and 406.
    Message(s.style, S.c_str(), 410, 0);
    EXPECT_EQ(px(238, 410), s.frame);
    EXPECT_EQ(px(406, 424), s.frame);
    EXPECT_EQ(px(239, 411), s.fill);
    EXPECT_EQ(px(237, 417), Black);
    EXPECT_EQ(px(407, 417), Black);
    EXPECT_TRUE(shows(242, 414, S, s.text));
  }
}

TEST_F(Boxes, MessageEraseBlanksTheWholeLine) {
  // A brown ground shows just what the erase covers: rows 430 to 444 from column 1, with column 0
  // left as it was.
  setfillstyle(1, 6);
  bar(0, 400, 639, 479);
  Message(PromptStyle, " Press any key to continue ", 430, 1);
  EXPECT_EQ(px(0, 430), Brown);
  EXPECT_EQ(px(1, 430), Black);
  EXPECT_EQ(px(639, 444), Black);
  EXPECT_EQ(px(639, 445), Brown);
  EXPECT_EQ(px(5, 429), Brown);
  EXPECT_TRUE(shows(322 - 4 * 27, 434, " Press any key to continue ", Yellow));
}

TEST_F(Boxes, StyleFourOnlyErases) {
  setfillstyle(1, 6);
  bar(0, 0, 639, 479);
  Message(EraseOnly, "error", 460, 0);
  // With a last argument of 0 this style changes no pixel; with 1 it clears 639 * 15 of them.
  EXPECT_EQ(count_colour(0, 0, 639, 479, Brown), 640 * 480);
  Message(EraseOnly, "error", 460, 1);
  EXPECT_EQ(count_colour(1, 460, 639, 474, Black), 639 * 15);
  EXPECT_EQ(count_colour(0, 0, 639, 479, Brown), 640 * 480 - 639 * 15);
}

TEST_F(Boxes, MenuShowsBothLinesInLightGrey) {
  Menu();
  const std::string l1 = "<ESC>-Exit  <F1>-Load  <F2>-Setup  <F3>-KE Readings  <F4>-Surface Error";
  const std::string l2 = "<F5>- Transverse Error  <F6>-Diffraction  <F7>-Visualization  <F8>-Print";
  EXPECT_TRUE(shows(320 - 4 * int(l1.size()), 456, l1, LightGray));
  EXPECT_TRUE(shows(320 - 4 * int(l2.size()), 468, l2, LightGray));
}

TEST(ShortNames, FitTheWidthKeepingBothEnds) {
  struct Case {
    const char* name;
    int width;
    const char* want;
  } cases[] = {
      {"MIRROR.VLM", 12, "MIRROR.VLM"},
      {"abcdefgh.vlm", 12, "abcdefgh.vlm"},
      {"abcdefghi.vlm", 12, "abcde~hi.vlm"},
      {"mirror-2024-a.vlm", 12, "mirro~-a.vlm"},
      {"", 12, ""},
  };
  for (const Case& c : cases) {
    char out[16];
    // Thirteen characters cut to 12 keep 5 before the '~' and 6 after it.
    ShortName(c.name, c.width, out, sizeof out);
    EXPECT_STREQ(out, c.want) << c.name;
  }
  char small[5];
  // The buffer limits the width too: five bytes hold four characters and the terminator.
  ShortName("abcdefghi.vlm", 12, small, sizeof small);
  EXPECT_STREQ(small, "a~lm");
}

// A title keeps inside the screen whatever the name's length.
TEST_F(Boxes, NamedTitleShortensALongName) {
  NamedTitle(" <F4> Surface Error Analysis -- ", "mirror8.vlm", 4);
  EXPECT_TRUE(shows(322 - 4 * 44, 8, " <F4> Surface Error Analysis -- mirror8.vlm ", White));
  initgraph();
  const std::string name = std::string(70, 'n') + ".vlm";
  NamedTitle(" <F2> Setup Panel -- ", name.c_str(), 4);
  // The fixed part is 21 characters and a blank ends the title, so 55 are left for the name: 27, a
  // '~' and 27.
  const std::string title = " <F2> Setup Panel -- " + std::string(27, 'n') + "~" + std::string(23, 'n') + ".vlm ";
  ASSERT_EQ(title.size(), 77u);
  EXPECT_TRUE(shows(322 - 4 * 77, 8, title, White));
  EXPECT_EQ(px(634, 4), White);
  EXPECT_EQ(px(635, 4), Black);
}

}  // namespace

/*
 * Draws with the graphics calls and reads the framebuffer back, pixel by pixel, by counting a
 * colour in a rectangle, or by matching text. Colour, fill style and the text settings are state
 * that lasts from call to call, so a test sets what it needs before it draws, and the fixture runs
 * initgraph before each test. Both corners belong to a rectangle, so columns 10 to 30 are 21
 * pixels.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "platform/font8x8.h"
#include "platform/graphics.h"
#include "tests/support/harness.h"

namespace {

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override { initgraph(); }
};

TEST_F(Graphics, InitgraphClearsToBlackWithLeftTopText) {
  putpixel(5, 5, 12);
  initgraph();
  EXPECT_EQ(count_colour(0, 0, ScreenW - 1, ScreenH - 1, Black), ScreenW * ScreenH);
  EXPECT_EQ(graph_state().justify_h, 0);
  EXPECT_EQ(graph_state().justify_v, 2);
}

TEST_F(Graphics, Bar3dWithDepthZeroFillsAndFrames) {
  setfillstyle(1, 1);
  setcolor(15);
  bar3d(10, 20, 30, 40, 0, 0);
  EXPECT_EQ(px(10, 20), White);
  EXPECT_EQ(px(30, 40), White);
  EXPECT_EQ(px(10, 40), White);
  EXPECT_EQ(px(20, 20), White);
  EXPECT_EQ(px(11, 21), Blue);
  EXPECT_EQ(px(29, 39), Blue);
  // The frame takes the outer pixels, which leaves columns 11 to 29 and rows 21 to 39 for the
  // fill. The frame of 21 by 21 has 4 * 20 pixels, each corner counted once.
  EXPECT_EQ(count_colour(10, 20, 30, 40, Blue), 19 * 19);
  EXPECT_EQ(count_colour(0, 0, 639, 479, White), 4 * 20);
  EXPECT_EQ(px(31, 40), Black);
  EXPECT_EQ(px(30, 19), Black);
}

TEST_F(Graphics, BarFillsWithoutOutlineAndAcceptsSwappedRows) {
  setfillstyle(1, 5);
  setcolor(15);
  bar(100, 109, 120, 105);
  EXPECT_EQ(count_colour(100, 105, 120, 109, Magenta), 21 * 5);
  EXPECT_EQ(count_colour(0, 0, 639, 479, White), 0);
  EXPECT_EQ(px(100, 104), Black);
  EXPECT_EQ(px(100, 110), Black);
}

TEST_F(Graphics, LineAndRectangleUseTheDrawingColour) {
  setcolor(3);
  line(5, 5, 15, 5);
  EXPECT_EQ(count_colour(0, 0, 639, 479, Cyan), 11);
  line(20, 30, 20, 10);
  EXPECT_EQ(count_colour(20, 10, 20, 30, Cyan), 21);
  rectangle(50, 50, 60, 55);
  // Two rows of 11 pixels, and two sides of 4, rows 51 to 54, as the corners are already in the
  // rows.
  EXPECT_EQ(count_colour(50, 50, 60, 55, Cyan), 2 * 11 + 2 * 4);
  EXPECT_EQ(px(55, 52), Black);
}

TEST_F(Graphics, DiagonalLineVisitsEveryColumnOnce) {
  setcolor(14);
  line(0, 0, 99, 49);
  // The line falls 49 rows over 99 columns, so it steps by columns and may set only one pixel in
  // each.
  for (int x = 0; x < 100; x++) EXPECT_EQ(count_colour(x, 0, x, 479, Yellow), 1) << x;
}

TEST_F(Graphics, TextLeavesThePixelsBetweenStrokes) {
  setfillstyle(1, 4);
  bar(0, 0, 100, 20);
  setcolor(15);
  outtextxy(10, 5, "A");
  const std::uint8_t* g = font8x8_glyph('A');
  for (int gy = 0; gy < 8; gy++)
    for (int gx = 0; gx < 8; gx++)
      EXPECT_EQ(px(10 + gx, 5 + gy), (g[gy] & (0x80 >> gx)) ? 15 : 4) << gx << "," << gy;
  EXPECT_TRUE(shows(10, 5, "A", White));
}

TEST_F(Graphics, RightBottomJustificationEndsAtThePoint) {
  setcolor(15);
  settextjustify(2, 0);
  outtextxy(88, 316, "0.1");
  settextjustify(0, 2);
  // Three characters of 8 pixels are 24 wide and end on the point itself: columns 65 to 88, rows
  // 309 to 316.
  EXPECT_TRUE(shows(88 - 24 + 1, 316 - 7, "0.1", White));
}

TEST_F(Graphics, VerticalTextReadsUpwardFromTheBottom) {
  setcolor(15);
  settextstyle(0, 1, 1);
  outtextxy(38, 117, "AB");
  settextstyle(0, 0, 1);
  // The box is 8 wide and 16 high with its top-left at (38, 117); the first
  // character stands at the bottom, its top facing left.
  const std::uint8_t* a = font8x8_glyph('A');
  const std::uint8_t* b = font8x8_glyph('B');
  for (int gy = 0; gy < 8; gy++)
    for (int gx = 0; gx < 8; gx++) {
      // A glyph's row gy becomes the screen column 38 + gy, and its columns run upward: A from row
      // 132 to 125, then B from 124 to 117.
      EXPECT_EQ(px(38 + gy, 117 + 15 - gx) == 15, bool(a[gy] & (0x80 >> gx)));
      EXPECT_EQ(px(38 + gy, 117 + 7 - gx) == 15, bool(b[gy] & (0x80 >> gx)));
    }
  EXPECT_EQ(count_colour(0, 0, 37, 479, White) + count_colour(46, 0, 639, 479, White), 0);
}

TEST_F(Graphics, EveryCallIsClippedToTheScreen) {
  setcolor(15);
  setfillstyle(1, 2);
  bar(INT_MIN, INT_MIN, INT_MAX, -1);
  bar3d(-50, -50, 700, 500, 0, 0);
  // The distance between these ends does not fit an int, so clipping must not compute it in one.
  line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  line(-100000, 240, 100000, 240);
  rectangle(INT_MIN, 0, INT_MAX, 479);
  putpixel(-1, 0, 15);
  putpixel(640, 479, 15);
  outtextxy(INT_MAX - 4, INT_MIN + 4, "far away");
  outtextxy(636, 476, "edge");
  EXPECT_EQ(getpixel(-1, -1), Black);
  EXPECT_EQ(px(0, 0), White);
  EXPECT_EQ(px(639, 479), White);
  EXPECT_EQ(px(320, 240), White);
  // Inside the frame of bar3d and off the lines, so the fill shows.
  EXPECT_EQ(px(320, 100), Green);
}

TEST_F(Graphics, ColoursAreThePaletteIndices) {
  EXPECT_EQ(Palette[1], 0x0000AAu);
  EXPECT_EQ(Palette[6], 0xAA5500u);
  EXPECT_EQ(Palette[14], 0xFFFF55u);
  setcolor(31);
  EXPECT_EQ(graph_state().color, 15);
}

// The greys after the 16 colours run evenly from black to white, and an
// 8-bit grey finds the entry nearest it: one of the 16 colours when it is
// one, so that what the screen shows names one entry.
TEST_F(Graphics, TheGreysRunFromBlackToWhiteAfterTheColours) {
  EXPECT_EQ(Palette[FirstGrey], 0x000000u);
  EXPECT_EQ(Palette[PaletteSize - 1], 0xFFFFFFu);
  for (int v = 0; v < 256; v++) {
    std::uint32_t grey = Palette[GreyEntry(static_cast<std::uint8_t>(v))];
    int level = static_cast<int>(grey & 0xFF);
    // Equal red, green and blue make the entry a true grey.
    EXPECT_EQ(grey, static_cast<std::uint32_t>(level * 0x010101)) << v;
    EXPECT_LE(std::abs(level - v), 1) << v;
  }
  EXPECT_EQ(GreyEntry(0), Black);
  EXPECT_EQ(GreyEntry(0x55), DarkGray);
  EXPECT_EQ(GreyEntry(0xAA), LightGray);
  EXPECT_EQ(GreyEntry(0xFF), White);
  // Only an exact match gives one of the 16 colours; 1 is close to black, yet must find an entry
  // of the grey run.
  EXPECT_GE(GreyEntry(1), FirstGrey);
}

TEST_F(Graphics, APictureIsCopiedClippedToTheScreen) {
  std::uint8_t picture[4 * 3];
  for (int k = 0; k < 12; k++) picture[k] = static_cast<std::uint8_t>(FirstGrey + k);
  // Pixel k is row k / 4, column k % 4. Starting at column -2, picture column 2 lands on screen
  // column 0, so (0, 478) shows k = 2 and (1, 479) shows k = 4 + 3 = 7.
  put_picture(-2, 478, 4, 3, picture);  // only columns 2, 3 of rows 0, 1 land
  EXPECT_EQ(px(0, 478), FirstGrey + 2);
  EXPECT_EQ(px(1, 479), FirstGrey + 7);
  EXPECT_EQ(px(2, 479), Black);
  put_picture(700, 0, 4, 3, picture);
  put_picture(0, -10, 4, 3, picture);
  EXPECT_EQ(px(639, 0), Black);
  EXPECT_EQ(px(0, 0), Black);
}

}  // namespace

/*
 * Checks the font's glyphs over the character codes 0 to 255: the printable ones, 32 to 126, all
 * differ and only the space among them is blank, the rest are blank, and each leaves its last
 * column clear. glyph_of copies the eight rows into an array, which can be compared and kept in a
 * set.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

#include "platform/font8x8.h"

namespace {

std::array<std::uint8_t, 8> glyph_of(int c) {
  const std::uint8_t* g = font8x8_glyph(static_cast<unsigned char>(c));
  std::array<std::uint8_t, 8> rows{};
  for (int r = 0; r < 8; ++r) rows[r] = g[r];
  return rows;
}

bool is_blank(const std::array<std::uint8_t, 8>& rows) {
  for (std::uint8_t row : rows)
    if (row != 0) return false;
  return true;
}

}  // namespace

TEST(Font8x8, EveryPrintableCharacterButSpaceIsDrawn) {
  EXPECT_TRUE(is_blank(glyph_of(' ')));
  for (int c = 33; c <= 126; ++c)
    EXPECT_FALSE(is_blank(glyph_of(c))) << "character " << static_cast<char>(c);
}

TEST(Font8x8, NoTwoPrintableGlyphsAreAlike) {
  std::set<std::array<std::uint8_t, 8>> seen;
  for (int c = 32; c <= 126; ++c)
    EXPECT_TRUE(seen.insert(glyph_of(c)).second) << "character " << static_cast<char>(c);
}

TEST(Font8x8, RightmostColumnIsClearSoCharactersNeverTouch) {
  // Bit 0 is the rightmost pixel of a row, as 0x80 is the leftmost.
  for (int c = 0; c <= 255; ++c)
    for (std::uint8_t row : glyph_of(c)) EXPECT_EQ(row & 1, 0) << "character code " << c;
}

TEST(Font8x8, CharactersOutsidePrintableAsciiAreBlank) {
  for (int c = 0; c <= 255; ++c) {
    if (c >= 32 && c <= 126) continue;
    EXPECT_TRUE(is_blank(glyph_of(c))) << "character code " << c;
  }
}

// The 8 x 8 bitmap font of printable ASCII 32..126.
#pragma once

#include <cstdint>

// The glyph of character c as 8 rows, top first; bit 7 of a row is the
// leftmost pixel.  Characters outside 32..126 have a blank glyph.
const std::uint8_t* font8x8_glyph(unsigned char c);

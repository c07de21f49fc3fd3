// PNG pictures, encoded in memory: the screen in its palette, and grey
// images.  The caller writes the bytes where they belong.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

// The framebuffer as a 640 x 480 PNG of 8-bit palette indices, its palette
// the whole of Palette: decoded, each pixel has the colour of its index.
std::vector<std::uint8_t> png_of_screen(const Framebuffer& fb);

// `grey` (width * height bytes, row by row, 0 black to 255 white) as an
// 8-bit greyscale PNG; empty when width or height is not positive or the
// image is beyond 2 GB.
std::vector<std::uint8_t> png_of_grey(const std::uint8_t* grey, int width, int height);

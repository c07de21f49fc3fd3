// PNG pictures: files of the framebuffer in its palette, and grey images
// encoded in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

// Writes fb as a 640 x 480 RGB PNG; false when the file cannot be written.
bool write_png(const char* path, const Framebuffer& fb);

// `grey` (width * height bytes, row by row, 0 black to 255 white) as an
// 8-bit greyscale PNG; empty when width or height is not positive.
std::vector<std::uint8_t> png_of_grey(const std::uint8_t* grey, int width, int height);

// Test support: the screen shots, read back as palette colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The pixels of a 640 x 480 PNG as palette indices, row by row (-1 for a
// colour not in the palette, the first entry for a colour it holds twice);
// empty when the file is not such an image.
std::vector<int> read_png_indices(const std::string& path);

// Succeeds when the two shots hold the same pixels; otherwise says how many
// differ and, for the first one in reading order, where and what colour
// each shot has there.
::testing::AssertionResult same_pixels(const std::string& expected_png, const std::string& got_png);

// The pixels of an 8-bit grey PNG, row by row, and its size; empty when the
// file is not such an image.
std::vector<std::uint8_t> read_grey_png(const std::string& path, int* width, int* height);

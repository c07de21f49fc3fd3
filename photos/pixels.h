// From stored 8- or 16-bit sRGB values to linear light: a grey value as it
// is, a colour pixel as the sum of its three linear channels.  One set of
// tables, so that every path (the decoders of files, the page's pixels)
// gives the same numbers for the same values.
#pragma once

#include <cstdint>

#include "core/image.h"
#include "photos/orientation.h"

// The linear value of an 8-bit sRGB value.
float LinearOf8(std::uint8_t v);
// The linear value of a 16-bit sRGB value.
float LinearOf16(std::uint16_t v);

// A rectangle of the shown picture: columns x0..x1-1, rows y0..y1-1.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

// The stored pixels of a picture, `channels` 1 (grey), 3 (RGB) or 4 (RGBA,
// alpha left out) values per pixel, `depth` 8 or 16 bits (16-bit values in
// the machine's byte order), rows of `stride` bytes.
struct StoredPixels {
  const std::uint8_t* data = nullptr;
  int stride = 0;
  int channels = 1;
  int depth = 8;
  Oriented turn;
  // The stored pixel that data's first one is: a part of the stored
  // picture, the rows and columns a box of the shown one needs.
  int x0 = 0, y0 = 0;
};

// The box of the shown picture in linear light: out becomes box.width() x
// box.height(), pixel (x, y) holding the shown pixel (box.x0 + x, box.y0 + y).
void LinearFromStored(const StoredPixels& in, const PixelBox& box, LinearImage& out);

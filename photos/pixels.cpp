/*
 * Turns a box of the shown picture into linear light by table lookup. LinearFromStored sizes the
 * output and picks the sample type and its table by depth; convert then fills it row by row,
 * straight along the stored rows when the picture is not turned, otherwise through
 * Oriented::stored for each pixel. The tables are built on first use and shared by later calls.
 */
#include "photos/pixels.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

const std::array<float, 256>& table8() {
  static const std::array<float, 256> t = [] {
    std::array<float, 256> a{};
    for (int v = 0; v < 256; v++) a[v] = static_cast<float>(SrgbToLinear(v / 255.0));
    return a;
  }();
  return t;
}

const std::vector<float>& table16() {
  static const std::vector<float> t = [] {
    std::vector<float> a(65536);
    for (int v = 0; v < 65536; v++) a[v] = static_cast<float>(SrgbToLinear(v / 65535.0));
    return a;
  }();
  return t;
}

// The linear value of the stored pixel at (sx, sy).
template <typename Sample>
float pixel_value(const StoredPixels& in, const float* table, int sx, int sy) {
  // The stride is in bytes, so the row offset is added before the cast to Sample and the column
  // offset after it.
  const Sample* p = reinterpret_cast<const Sample*>(in.data + std::size_t(sy - in.y0) * in.stride) +
                    std::size_t(sx - in.x0) * in.channels;
  if (in.channels == 1) return table[p[0]];
  return table[p[0]] + table[p[1]] + table[p[2]];
}

template <typename Sample>
void convert(const StoredPixels& in, const float* table, const PixelBox& box, LinearImage& out) {
  const bool as_stored = in.turn.orientation == OrientationAsStored;
  for (int y = box.y0; y < box.y1; y++) {
    float* row = &out.at(0, y - box.y0);
    if (as_stored) {
      const Sample* p = reinterpret_cast<const Sample*>(in.data + std::size_t(y - in.y0) * in.stride) +
                        std::size_t(box.x0 - in.x0) * in.channels;
      if (in.channels == 1) {
        for (int x = 0; x < box.width(); x++) row[x] = table[p[x]];
      } else {
        for (int x = 0; x < box.width(); x++, p += in.channels)
          row[x] = table[p[0]] + table[p[1]] + table[p[2]];
      }
      continue;
    }
    // A shown row may run down a stored column: under orientation 6, a stored picture 4 x 3 shows
    // its pixel (0, 2) at (0, 0) and (0, 1) at (1, 0).
    for (int x = box.x0; x < box.x1; x++) {
      int sx = 0, sy = 0;
      in.turn.stored(x, y, &sx, &sy);
      row[x - box.x0] = pixel_value<Sample>(in, table, sx, sy);
    }
  }
}

}  // namespace

float LinearOf8(std::uint8_t v) { return table8()[v]; }
float LinearOf16(std::uint16_t v) { return table16()[v]; }

void LinearFromStored(const StoredPixels& in, const PixelBox& box, LinearImage& out) {
  out = LinearImage(box.width(), box.height());
  if (in.depth == 16) convert<std::uint16_t>(in, table16().data(), box, out);
  else convert<std::uint8_t>(in, table8().data(), box, out);
}

#include "platform/png_write.h"

#include <zlib.h>

#include <climits>
#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG's colour types.
constexpr std::uint8_t Grey = 0, Indexed = 3;

void put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// Appends one chunk: length, type, data and the CRC of type and data.
void put_chunk(Bytes& out, const char* type, const std::uint8_t* data, std::size_t size) {
  put32(out, std::uint32_t(size));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// out[x] = line[x] - above[x] for x < n, bytewise modulo 256; blocks of 16
// bytes, which the compiler turns into vector instructions.
void subtract_row(std::uint8_t* __restrict out, const std::uint8_t* __restrict line,
                  const std::uint8_t* __restrict above, std::size_t n) {
  std::size_t x = 0;
  for (; x + 16 <= n; x += 16)
    for (std::size_t k = 0; k < 16; k++) out[x + k] = std::uint8_t(line[x + k] - above[x + k]);
  for (; x < n; x++) out[x] = std::uint8_t(line[x] - above[x]);
}

// The image data, deflated: each row after its filter byte 2 (each byte
// less the byte above it).  The screens are long runs of one colour, alike
// from row to row, which this turns into longer runs of zeros; run-length
// matching finds them at a fraction of the cost of a full search and
// compresses them about as well.
bool put_image_data(Bytes& out, const std::uint8_t* px, int width, int height) {
  constexpr std::uint8_t Up = 2;
  const std::size_t w = std::size_t(width), row = w + 1;
  if (row * std::size_t(height) > UINT_MAX / 2) return false;  // beyond one deflate call
  Bytes raw(row * std::size_t(height));
  for (std::size_t y = 0; y < std::size_t(height); y++) {
    std::uint8_t* filtered = &raw[row * y];
    const std::uint8_t* line = px + w * y;
    filtered[0] = Up;
    if (y == 0) {
      std::memcpy(filtered + 1, line, w);
      continue;
    }
    subtract_row(filtered + 1, line, line - w, w);
  }
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
  Bytes packed(deflateBound(&z, uLong(raw.size())));
  z.next_in = raw.data();
  z.avail_in = uInt(raw.size());
  z.next_out = packed.data();
  z.avail_out = uInt(packed.size());
  bool whole = deflate(&z, Z_FINISH) == Z_STREAM_END;
  std::size_t size = packed.size() - z.avail_out;
  deflateEnd(&z);
  if (whole) put_chunk(out, "IDAT", packed.data(), size);
  return whole;
}

Bytes png_of(const std::uint8_t* px, int width, int height, std::uint8_t colour_type,
             const Bytes& palette) {
  static const std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes out(Signature, Signature + 8);
  Bytes header;
  put32(header, std::uint32_t(width));
  put32(header, std::uint32_t(height));
  // 8 bits a sample; deflate, filters of the basic set, no interlace.
  header.insert(header.end(), {8, colour_type, 0, 0, 0});
  put_chunk(out, "IHDR", header.data(), header.size());
  if (!palette.empty()) put_chunk(out, "PLTE", palette.data(), palette.size());
  if (!put_image_data(out, px, width, height)) return {};
  put_chunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace

Bytes png_of_screen(const Framebuffer& fb) {
  Bytes palette;
  for (std::uint32_t rgb : Palette)
    palette.insert(palette.end(), {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)});
  return png_of(&fb.px[0][0], ScreenW, ScreenH, Indexed, palette);
}

Bytes png_of_grey(const std::uint8_t* grey, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  return png_of(grey, width, height, Grey, {});
}

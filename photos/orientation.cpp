/*
 * Extracts the orientation code from a file's bytes, falling back to OrientationAsStored where
 * they do not fit the format. JpegOrientation steps from segment to segment until it meets an Exif
 * one and hands the rest of its body to TiffOrientation, which searches the first directory
 * through a TiffReader. Offsets in that block count from its own start, not the file's.
 */
#include "photos/orientation.h"

#include <cstring>

namespace {

constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;

// Reads TIFF integers in the block's byte order, every read bounds-checked.
struct TiffReader {
  const std::uint8_t* p;
  std::size_t n;
  bool little;

  bool u16(std::size_t at, std::uint16_t* v) const {
    // Testing at > n first keeps the unsigned n - at from wrapping round.
    if (at > n || n - at < 2) return false;
    *v = little ? std::uint16_t(p[at] | p[at + 1] << 8) : std::uint16_t(p[at] << 8 | p[at + 1]);
    return true;
  }
  bool u32(std::size_t at, std::uint32_t* v) const {
    if (at > n || n - at < 4) return false;
    std::uint32_t b0 = p[at], b1 = p[at + 1], b2 = p[at + 2], b3 = p[at + 3];
    *v = little ? b0 | b1 << 8 | b2 << 16 | b3 << 24 : b0 << 24 | b1 << 16 | b2 << 8 | b3;
    return true;
  }
};

constexpr std::uint8_t Marker = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t App1 = 0xE1;
constexpr std::uint8_t StartOfScan = 0xDA;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr char ExifHeader[] = "Exif\0\0";  // six bytes
// The literal's array has a seventh byte, its terminator, so sizeof would compare one byte too
// many.
constexpr std::size_t ExifHeaderSize = 6;

}  // namespace

int TiffOrientation(const std::uint8_t* tiff, std::size_t size) {
  if (size < 8) return OrientationAsStored;
  TiffReader r{tiff, size, false};
  if (tiff[0] == 'I' && tiff[1] == 'I') r.little = true;
  else if (!(tiff[0] == 'M' && tiff[1] == 'M')) return OrientationAsStored;
  std::uint16_t magic = 0, entries = 0;
  std::uint32_t ifd = 0;
  if (!r.u16(2, &magic) || magic != 42 || !r.u32(4, &ifd) || !r.u16(ifd, &entries))
    return OrientationAsStored;
  for (std::uint32_t i = 0; i < entries; i++) {
    // Two bytes of entry count, then twelve per entry: with ifd 8, entry 1 starts at 22.
    std::size_t entry = std::size_t(ifd) + 2 + 12 * std::size_t(i);
    std::uint16_t tag = 0, type = 0, value = 0;
    std::uint32_t count = 0;
    // A single 16-bit value sits in the first two bytes of the entry's value field in either byte
    // order, hence the short read at entry + 8.
    if (!r.u16(entry, &tag) || !r.u16(entry + 2, &type) || !r.u32(entry + 4, &count) ||
        !r.u16(entry + 8, &value))
      return OrientationAsStored;
    if (tag != OrientationTag) continue;
    if (type != ShortType || count != 1 || value < 1 || value > 8) return OrientationAsStored;
    return value;
  }
  return OrientationAsStored;
}

int JpegOrientation(const std::uint8_t* jpeg, std::size_t size) {
  if (size < 4 || jpeg[0] != Marker || jpeg[1] != StartOfImage) return OrientationAsStored;
  std::size_t at = 2;
  // Segments up to the first scan, each a marker and a big-endian length
  // that counts itself.
  while (at + 4 <= size) {
    if (jpeg[at] != Marker) return OrientationAsStored;
    std::uint8_t code = jpeg[at + 1];
    if (code == Marker) {  // fill byte
      at++;
      continue;
    }
    if (code == StartOfScan || code == EndOfImage) return OrientationAsStored;
    std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
    // The length includes its own two bytes, so less than 2 is damage; the loop's condition keeps
    // size - at - 2 from wrapping.
    if (length < 2 || length > size - at - 2) return OrientationAsStored;
    const std::uint8_t* body = jpeg + at + 4;
    std::size_t body_size = length - 2;
    if (code == App1 && body_size >= ExifHeaderSize && std::memcmp(body, ExifHeader, ExifHeaderSize) == 0)
      return TiffOrientation(body + ExifHeaderSize, body_size - ExifHeaderSize);
    at += 2 + length;
  }
  return OrientationAsStored;
}

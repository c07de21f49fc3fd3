// How a photograph is turned: the EXIF orientation tag, read from a JPEG's
// APP1 segment or a PNG's eXIf chunk, and the map from the picture as it is
// shown to the pixels as they are stored.
#pragma once

#include <cstddef>
#include <cstdint>

// The orientation codes 1..8 of EXIF: 1 as stored, 3 turned half round,
// 6 and 8 turned a quarter (the stored rows become columns), 2, 4, 5 and 7
// the same with a mirror.
constexpr int OrientationAsStored = 1;

// The orientation held by a TIFF block (the body of an EXIF segment after
// its "Exif\0\0"): the tag 0x0112 of the first directory.  1 when the block
// holds none, or is damaged, or holds a value outside 1..8.
int TiffOrientation(const std::uint8_t* tiff, std::size_t size);

// The orientation of a JPEG file's bytes, from the first APP1 segment
// holding EXIF before the image data; 1 when there is none.
int JpegOrientation(const std::uint8_t* jpeg, std::size_t size);

// The shown picture of a stored one w x h under `orientation`.
struct Oriented {
  int orientation = OrientationAsStored;
  int stored_width = 0, stored_height = 0;

  bool swaps() const { return orientation >= 5 && orientation <= 8; }
  int width() const { return swaps() ? stored_height : stored_width; }
  int height() const { return swaps() ? stored_width : stored_height; }

  // The stored pixel (*sx, *sy) that the shown pixel (x, y) displays.
  void stored(int x, int y, int* sx, int* sy) const {
    const int W = stored_width - 1, H = stored_height - 1;
    switch (orientation) {
      case 2: *sx = W - x; *sy = y; break;
      case 3: *sx = W - x; *sy = H - y; break;
      case 4: *sx = x; *sy = H - y; break;
      case 5: *sx = y; *sy = x; break;
      case 6: *sx = y; *sy = H - x; break;
      case 7: *sx = W - y; *sy = H - x; break;
      case 8: *sx = W - y; *sy = x; break;
      default: *sx = x; *sy = y; break;
    }
  }
};

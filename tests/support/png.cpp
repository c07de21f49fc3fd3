/*
 * Decodes PNG files through libpng's simplified API into plain vectors, with an empty vector
 * standing for a refusal. A screen shot becomes palette indices, so same_pixels can compare two
 * shots as colours and report the first mismatch; a grey image keeps its bytes. Both readers take
 * the header first, then choose the output format, and only then size the buffer, because that
 * size depends on the format.
 */
#include "tests/support/png.h"

#include <png.h>

#include "platform/graphics.h"
#include "tests/support/harness.h"

std::vector<int> read_png_indices(const std::string& path) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
  img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(img));
  // The size is tested before the decode, so a picture of another size is refused without reading
  // its pixels.
  bool whole = img.width == ScreenW && img.height == ScreenH &&
               png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr);
  png_image_free(&img);
  if (!whole) return {};
  std::vector<int> out(ScreenW * ScreenH, -1);
  for (int i = 0; i < ScreenW * ScreenH; i++) {
    // Bytes 0x12, 0x34, 0x56 pack to 0x123456, the form in which Palette entries are compared.
    std::uint32_t c = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    for (int k = 0; k < PaletteSize && out[i] < 0; k++)
      if (Palette[k] == c) out[i] = k;
  }
  return out;
}

::testing::AssertionResult same_pixels(const std::string& expected_png, const std::string& got_png) {
  const std::vector<int> want = read_png_indices(expected_png), got = read_png_indices(got_png);
  if (want.empty()) return ::testing::AssertionFailure() << expected_png << " is not a 640 x 480 shot";
  if (got.empty()) return ::testing::AssertionFailure() << got_png << " is not a 640 x 480 shot";
  int differ = 0, first = -1;
  for (int i = 0; i < ScreenW * ScreenH; i++)
    if (want[i] != got[i]) {
      // Index 64641 would be reported as column 1, row 101.
      if (first < 0) first = i;
      differ++;
    }
  if (differ == 0) return ::testing::AssertionSuccess() << got_png << " equals " << expected_png;
  return ::testing::AssertionFailure() << differ << " pixels differ from " << expected_png << "; the first at ("
                                       << first % ScreenW << ", " << first / ScreenW << "): expected "
                                       << colour_name(want[first]) << ", got " << colour_name(got[first]);
}

std::vector<std::uint8_t> read_grey_png(const std::string& path, int* width, int* height) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
  // The file's own format has to be read before the next line replaces it; otherwise a colour file
  // would be converted to grey and accepted.
  bool grey = img.format == PNG_FORMAT_GRAY;
  img.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(img));
  bool whole = grey && png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr);
  *width = static_cast<int>(img.width);
  *height = static_cast<int>(img.height);
  png_image_free(&img);
  if (!whole) return {};
  return pixels;
}

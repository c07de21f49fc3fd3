/*
 * Has libpng decode what png_of_screen and png_of_grey encode, and compares the result with the
 * source pixels. For the screen, each decoded colour must be the Palette entry of the pixel's
 * index; for greys, the samples must come back unchanged. decode returns an empty vector for an
 * unreadable image or one of the wrong size, which then fails the comparison.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/graphics.h"
#include "platform/png_write.h"

namespace {

// The PNG decoded by libpng into `format` samples; empty when it is no
// image of width x height.
std::vector<std::uint8_t> decode(const std::vector<std::uint8_t>& png, png_uint_32 format, int width, int height) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, png.data(), png.size())) return {};
  // The format must be set before PNG_IMAGE_SIZE, which computes the buffer's size from it.
  img.format = format;
  std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(img));
  bool whole = int(img.width) == width && int(img.height) == height &&
               png_image_finish_read(&img, nullptr, out.data(), 0, nullptr);
  // Needed when the size was wrong: && then skips the finishing read, and what the begin call
  // allocated is still held.
  png_image_free(&img);
  return whole ? out : std::vector<std::uint8_t>{};
}

TEST(ScreenPng, EveryPixelDecodesToTheColourOfItsIndex) {
  // Runs of every colour and single pixels of every colour side by side.
  static Framebuffer fb;
  const int colours = int(std::size(Palette));
  std::uint32_t seed = 1;
  for (int y = 0; y < ScreenH; y++)
    for (int x = 0; x < ScreenW; x++) {
      seed = seed * 1103515245u + 12345u;
      // The upper half has runs of 7 pixels that shift every 5 rows, the lower half scattered
      // indices. These come from the generator's high bits, as its low bits repeat after short
      // periods.
      fb.px[y][x] = std::uint8_t(y < ScreenH / 2 ? (x / 7 + y / 5) % colours : (seed >> 16) % colours);
    }
  std::vector<std::uint8_t> rgb = decode(png_of_screen(fb), PNG_FORMAT_RGB, ScreenW, ScreenH);
  ASSERT_EQ(rgb.size(), std::size_t(3 * ScreenW * ScreenH)) << "not a 640 x 480 PNG";
  int differ = 0;
  for (int y = 0; y < ScreenH; y++)
    for (int x = 0; x < ScreenW; x++) {
      const std::uint8_t* p = &rgb[3 * (y * ScreenW + x)];
      std::uint32_t got = (std::uint32_t(p[0]) << 16) | (p[1] << 8) | p[2];
      // Only the first wrong pixel is printed; the others are just counted.
      if (got != Palette[fb.px[y][x]] && differ++ == 0)
        ADD_FAILURE() << "(" << x << ", " << y << "): index " << int(fb.px[y][x]) << " is " << std::hex
                      << Palette[fb.px[y][x]] << ", decoded " << got;
    }
  EXPECT_EQ(differ, 0) << "pixels of another colour";
}

TEST(GreyPng, DecodesToTheSameGreys) {
  const struct { int width, height; } sizes[] = {{1, 1}, {3, 2}, {257, 5}, {640, 480}};
  for (auto s : sizes) {
    std::vector<std::uint8_t> grey(std::size_t(s.width) * s.height);
    // The cast wraps at 256, and i / 13 shifts the steps of 7: i = 13 gives 91 + 1 = 92.
    for (std::size_t i = 0; i < grey.size(); i++) grey[i] = std::uint8_t(i * 7 + i / 13);
    EXPECT_EQ(decode(png_of_grey(grey.data(), s.width, s.height), PNG_FORMAT_GRAY, s.width, s.height), grey)
        << s.width << " x " << s.height;
  }
}

TEST(GreyPng, NoImageOfNoPixels) {
  const std::uint8_t one = 0;
  for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-1, 4}, {4, -1}})
    EXPECT_TRUE(png_of_grey(&one, w, h).empty()) << w << " x " << h;
}

}  // namespace

#include "platform/png_write.h"

#include <png.h>

#include "platform/disk.h"

namespace {

void append(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

void flush(png_structp) {}

}  // namespace

std::string png_bytes(const Framebuffer& fb) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_set_write_fn(png, &bytes, append, flush);
    png_set_IHDR(png, info, ScreenW, ScreenH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    static png_byte row[ScreenW * 3];
    for (int y = 0; y < ScreenH; y++) {
      for (int x = 0; x < ScreenW; x++) {
        std::uint32_t rgb = Palette[fb.px[y][x] & 15];
        row[3 * x] = png_byte(rgb >> 16);
        row[3 * x + 1] = png_byte(rgb >> 8);
        row[3 * x + 2] = png_byte(rgb);
      }
      png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!ok) bytes.clear();
  return bytes;
}

bool write_png(const char* path, const Framebuffer& fb) {
  std::string bytes = png_bytes(fb);
  return !bytes.empty() && WriteWholeFile(path, bytes) == WriteResult::Written;
}

/*
 * Makes test photographs: Photograph resamples a linear-light view into a camera frame with
 * rotation, offset, vignetting and noise, and EncodeShot turns such an image into the bytes of a
 * PNG or JPEG file. For that, StoredFor first turns the pixels into the order a camera with the
 * given orientation would store, and the encoders then write the matching orientation tag. Light
 * stays linear until the encoders apply the sRGB curve.
 */
#include "tests/photos/camera.h"

#include <png.h>
#include <turbojpeg.h>

#include <cmath>
#include <csetjmp>
#include <random>
#include <stdexcept>
#include <vector>

#include "photos/orientation.h"

namespace {

// A TIFF block with one directory entry: the orientation.
std::string exif_tiff(int orientation) {
  // The 26 bytes are an 8-byte header, the entry count, one 12-byte entry and the end mark. A
  // SHORT sits in the first bytes of the 4-byte value field, low byte first, so the orientation
  // fits in one byte.
  const unsigned char t[] = {'I', 'I', 42, 0, 8, 0, 0, 0,  // little-endian, directory at 8
                             1, 0,                           // one entry
                             0x12, 0x01, 3, 0, 1, 0, 0, 0,   // tag 0x0112, SHORT, count 1
                             (unsigned char)orientation, 0, 0, 0,
                             0, 0, 0, 0};  // no next directory
  return std::string(reinterpret_cast<const char*>(t), sizeof t);
}

std::uint16_t encode16(double linear) {
  // Written as a negation so that NaN also ends up as 0 and does not reach lround.
  if (!(linear > 0)) return 0;
  if (linear >= 1) return 65535;
  return std::uint16_t(std::lround(LinearToSrgb(linear) * 65535));
}

// The channels of one pixel as stored.
void channels_of(double v, bool colour, double out[3]) {
  // Grey fills all three entries although the encoders then store just the first.
  if (!colour) {
    out[0] = out[1] = out[2] = v;
    return;
  }
  out[0] = v * RedShare;
  out[1] = v * GreenShare;
  out[2] = v * BlueShare;
}

struct PngOut {
  std::string bytes;
};

// libpng hands over the file in pieces, in order; the I/O pointer is the PngOut set by
// png_set_write_fn.
void png_write_bytes(png_structp png, png_bytep data, png_size_t n) {
  static_cast<PngOut*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), n);
}
// Given because libpng would otherwise use its own flush, which expects a stdio stream.
void png_flush_nothing(png_structp) {}

std::string encode_png(const LinearImage& s, const Shot& shot) {
  const bool wide = shot.kind == ShotFile::Png16;
  const int channels = shot.colour ? 3 : 1, bytes_per = wide ? 2 : 1;
  std::vector<png_byte> data(std::size_t(s.width) * s.height * channels * bytes_per);
  std::size_t k = 0;
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++) {
      double c[3];
      channels_of(s.at(x, y), shot.colour, c);
      for (int i = 0; i < channels; i++) {
        if (wide) {
          std::uint16_t v = encode16(c[i]);
          data[k++] = png_byte(v >> 8);  // PNG's byte order
          data[k++] = png_byte(v);
        } else {
          data[k++] = LinearToSrgb8(c[i]);
        }
      }
    }
  std::vector<png_bytep> rows(s.height);
  // The row pointers lead into data, which must not be resized until the image is written. A row
  // of 4 RGB pixels at 16 bits takes 4 * 3 * 2 = 24 bytes.
  for (int y = 0; y < s.height; y++) rows[y] = data.data() + std::size_t(y) * s.width * channels * bytes_per;
  std::string tiff = exif_tiff(shot.orientation);
  PngOut out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here. The vectors, the tag and the output were built
  // before this point, so they are still alive and the exception releases them normally.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed");
  }
  png_set_write_fn(png, &out, png_write_bytes, png_flush_nothing);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, s.width, s.height, wide ? 16 : 8, shot.colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Orientation 1 means stored as shown, so such a file carries no tag at all.
  if (shot.orientation != 1)
    png_set_eXIf_1(png, info, png_uint_32(tiff.size()), reinterpret_cast<png_bytep>(tiff.data()));
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out.bytes;
}

std::string encode_jpeg(const LinearImage& s, const Shot& shot) {
  const int channels = shot.colour ? 3 : 1;
  std::vector<unsigned char> data(std::size_t(s.width) * s.height * channels);
  std::size_t k = 0;
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++) {
      double c[3];
      channels_of(s.at(x, y), shot.colour, c);
      for (int i = 0; i < channels; i++) data[k++] = LinearToSrgb8(c[i]);
    }
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // The null buffer pointer makes TurboJPEG allocate the output, which is why it is copied and
  // released with tjFree. A pitch of 0 means rows without padding.
  int failed = tjCompress2(tj, data.data(), s.width, 0, s.height, shot.colour ? TJPF_RGB : TJPF_GRAY, &jpeg, &size,
                           shot.colour ? TJSAMP_420 : TJSAMP_GRAY, shot.quality, 0);
  tjDestroy(tj);
  if (failed) throw std::runtime_error("JPEG encoding failed");
  std::string bytes(reinterpret_cast<char*>(jpeg), size);
  tjFree(jpeg);
  if (shot.orientation != 1) {
    // The explicit length keeps the two zero bytes, at which a plain C string would end.
    std::string body = std::string("Exif\0\0", 6) + exif_tiff(shot.orientation);
    // The segment length counts its own two bytes but not the marker: 6 + 26 + 2 = 34, written
    // high byte first.
    std::size_t length = body.size() + 2;
    std::string app1 = std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
    bytes.insert(2, app1);  // just after the start of image
  }
  return bytes;
}

}  // namespace

LinearImage StoredFor(const LinearImage& shown, int orientation) {
  // Orientations from 5 up exchange rows and columns, so a shown image of 4 by 3 is stored as 3 by
  // 4.
  bool swaps = orientation >= 5;
  int sw = swaps ? shown.height : shown.width, sh = swaps ? shown.width : shown.height;
  Oriented turn{orientation, sw, sh};
  LinearImage stored(sw, sh);
  for (int y = 0; y < shown.height; y++)
    for (int x = 0; x < shown.width; x++) {
      int sx = 0, sy = 0;
      turn.stored(x, y, &sx, &sy);
      stored.at(sx, sy) = shown.at(x, y);
    }
  return stored;
}

std::string EncodeStored(const LinearImage& stored, const Shot& shot) {
  return shot.kind == ShotFile::Jpeg ? encode_jpeg(stored, shot) : encode_png(stored, shot);
}

// The turned pixels and the tag undo each other: a reader that obeys the tag sees shown again.
std::string EncodeShot(const LinearImage& shown, const Shot& shot) {
  return EncodeStored(StoredFor(shown, shot.orientation), shot);
}

LinearImage Photograph(const LinearImage& view, const CameraFaults& f, double gain, unsigned seed) {
  const int W = f.frame_width > 0 ? f.frame_width : view.width;
  const int H = f.frame_height > 0 ? f.frame_height : view.height;
  LinearImage out(W, H);
  // The seed fixes the noise, so a test can repeat the same photograph.
  std::mt19937 random(seed);
  std::normal_distribution<double> normal(0, 1);
  const double a = f.rotation * 3.14159265358979323846 / 180, ca = std::cos(a), sa = std::sin(a);
  const double fx = (W - 1) / 2.0, fy = (H - 1) / 2.0, vx = (view.width - 1) / 2.0, vy = (view.height - 1) / 2.0;
  const double corner = std::hypot(fx, fy);
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      // The view's point that the frame's pixel sees.
      double dx = x - fx - f.offset_x, dy = y - fy - f.offset_y;
      // Maps from frame to view, so no frame pixel is left unset. At a rotation of 90 the pixel
      // one to the right of the centre sees the view one row above its centre. Points outside the
      // view stay dark.
      double sx = vx + ca * dx + sa * dy, sy = vy - sa * dx + ca * dy;
      double light = 0;
      if (sx >= 0 && sy >= 0 && sx <= view.width - 1 && sy <= view.height - 1) {
        // Stops one short of the edge so that ix + 1 exists: at width 100, sx = 99 gives ix = 98
        // and tx = 1, which is column 99 alone. The view must be at least 2 by 2.
        int ix = std::min(int(sx), view.width - 2), iy = std::min(int(sy), view.height - 2);
        double tx = sx - ix, ty = sy - iy;
        light = (view.at(ix, iy) * (1 - tx) + view.at(ix + 1, iy) * tx) * (1 - ty) +
                (view.at(ix, iy + 1) * (1 - tx) + view.at(ix + 1, iy + 1) * tx) * ty;
      }
      double r = std::hypot(x - fx, y - fy) / corner;
      // r is 0 at the frame's centre and 1 in its corners, so a vignetting of 0.3 leaves 70
      // percent of the light there.
      light *= f.exposure * gain * (1 - f.vignetting * r * r);
      // The spread grows with the square root of the light, and the 1e-3 keeps some noise in black
      // areas. Results below 0 are kept here; in a 16-bit PNG they become 0.
      if (f.noise > 0) light += f.noise * std::sqrt(std::max(light, 0.0) + 1e-3) * normal(random);
      out.at(x, y) = float(light);
    }
  return out;
}

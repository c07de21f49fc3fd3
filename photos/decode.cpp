/*
 * Picks a decoder from the leading bytes, unpacks the picture into one buffer of grey or RGB
 * samples without row padding, then turns the wanted box of it into linear light. Both decoders
 * fill the same Stored, and settle width, height and orientation first, because the size check
 * needs them before the pixel buffer is allocated. libpng reports failure by a long jump and
 * TurboJPEG by a return code; both end as false with a message, and the caller's Photo is written
 * after success alone.
 */
#include "photos/decode.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool is_png(const std::string& b) { return b.size() >= 8 && std::memcmp(b.data(), PngSignature, 8) == 0; }
bool is_jpeg(const std::string& b) {
  // The casts matter where char is signed: 0xFF would read as -1 there and match nothing.
  return b.size() >= 3 && std::uint8_t(b[0]) == 0xFF && std::uint8_t(b[1]) == 0xD8 && std::uint8_t(b[2]) == 0xFF;
}

std::string size_text(int w, int h) { return std::to_string(w) + " x " + std::to_string(h) + " pixels"; }

// The stored picture, whichever decoder made it.
struct Stored {
  std::vector<std::uint8_t> data;
  // These point into data's buffer, so data must not be resized once they are set.
  std::vector<std::uint8_t*> rows;  // libpng's row pointers into data
  int width = 0, height = 0, channels = 1, depth = 8, orientation = OrientationAsStored;
};

// Checks the shown size against the request before the pixels are decoded.
bool size_wanted(const Stored& s, const PhotoRequest& request, std::string* error) {
  // Multiplied as double: 100000 x 100000 would overflow an int.
  if (double(s.width) * s.height > MaxPhotoPixels) {
    *error = "too large: " + size_text(s.width, s.height);
    return false;
  }
  // The request is in shown pixels, so a file stored 4000 x 3000 with a quarter turn is compared
  // as 3000 x 4000.
  Oriented turn{s.orientation, s.width, s.height};
  if (request.width != 0 && (turn.width() != request.width || turn.height() != request.height)) {
    *error = size_text(turn.width(), turn.height()) + ", not " + size_text(request.width, request.height);
    return false;
  }
  return true;
}

// State shared by the libpng callbacks: `at` is the next unread byte and never passes the end;
// `message` keeps the error text across the jump.
struct PngInput {
  const std::string* bytes;
  std::size_t at;
  char message[200];
};

void png_read_bytes(png_structp png, png_bytep out, png_size_t n) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  // Comparing with the bytes left, rather than adding n to `at`, cannot overflow. png_error does
  // not return, so the copy is not reached on a short file.
  if (n > in->bytes->size() - in->at) png_error(png, "the file ends early");
  std::memcpy(out, in->bytes->data() + in->at, n);
  in->at += n;
}

// libpng requires that an error handler not return, hence the jump back to the setjmp in
// png_read_all. Long messages are cut to 199 characters.
void png_failed(png_structp png, png_const_charp message) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  std::snprintf(in->message, sizeof in->message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings are dropped, so a PNG that merely raises them still decodes, unlike a JPEG.
void png_warned(png_structp, png_const_charp) {}

// The libpng calls under one setjmp: nothing of this frame changes after
// it, everything decoded goes to `s`, owned by the caller.  A fault of the
// picture itself is told in `error`; one that libpng found leaves it empty.
bool png_read_all(png_structp png, png_infop info, Stored& s, const PhotoRequest& request, std::string* error) {
  if (setjmp(png_jmpbuf(png))) return false;
  // A larger side fails in png_read_info, which keeps the casts of w and h to int in range.
  png_set_user_limits(png, 100000, 100000);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
  png_uint_32 exif_size = 0;
  png_bytep exif = nullptr;
  // png_read_info stops at the image data, so an orientation stored after the pixels is not seen
  // here.
  if (png_get_eXIf_1(png, info, &exif_size, &exif) != 0 && exif != nullptr)
    s.orientation = TiffOrientation(exif, exif_size);
  s.width = int(w);
  s.height = int(h);
  if (!size_wanted(s, request, error)) return false;
  // From here to the strip, the transforms reduce the colour types to grey or RGB: a palette
  // becomes three channels, grey of 1, 2 or 4 bits becomes 8, and alpha is removed.
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  png_set_strip_alpha(png);
  // PNG stores 16-bit samples high byte first; the swap puts the low byte first.
  if (depth == 16) png_set_swap(png);
  png_set_interlace_handling(png);
  // Must follow the transforms: the channels, depth and row bytes read below then describe the
  // converted rows, not the file's.
  png_read_update_info(png, info);
  s.channels = png_get_channels(png, info);
  s.depth = png_get_bit_depth(png, info);
  if ((s.channels != 1 && s.channels != 3) || (s.depth != 8 && s.depth != 16)) png_error(png, "unusual pixel layout");
  std::size_t stride = png_get_rowbytes(png, info);
  s.data.resize(stride * s.height);
  s.rows.resize(s.height);
  for (int y = 0; y < s.height; y++) s.rows[y] = s.data.data() + stride * y;
  png_read_image(png, s.rows.data());
  return true;
}

bool decode_png(const std::string& bytes, Stored& s, const PhotoRequest& request, std::string* error) {
  PngInput in{&bytes, 0, ""};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, png_failed, png_warned);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // Frees the read struct when only the info struct failed; with a null png it does nothing.
    png_destroy_read_struct(&png, nullptr, nullptr);
    *error = "out of memory";
    return false;
  }
  // png_failed finds its PngInput through this pointer, so it must be set before the reading calls
  // that can fail.
  png_set_read_fn(png, &in, png_read_bytes);
  std::string picture_fault;
  bool ok = png_read_all(png, info, s, request, &picture_fault);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) *error = picture_fault.empty() ? std::string("damaged PNG: ") + in.message : picture_fault;
  return ok;
}

bool decode_jpeg(const std::string& bytes, Stored& s, const PhotoRequest& request, std::string* error) {
  tjhandle tj = tjInitDecompress();
  if (!tj) {
    *error = "out of memory";
    return false;
  }
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  unsigned long size = static_cast<unsigned long>(bytes.size());
  int w = 0, h = 0, subsampling = 0, colourspace = 0;
  bool ok = false;
  if (tjDecompressHeader3(tj, data, size, &w, &h, &subsampling, &colourspace) != 0) {
    *error = std::string("damaged JPEG: ") + tjGetErrorStr2(tj);
  } else if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) {
    *error = "a CMYK JPEG; the reader takes grey and colour photographs";
  } else {
    s.width = w;
    s.height = h;
    // Read before the size check, which compares the turned size.
    s.orientation = JpegOrientation(data, bytes.size());
    if (size_wanted(s, request, error)) {
      s.channels = colourspace == TJCS_GRAY ? 1 : 3;
      s.data.resize(std::size_t(w) * h * s.channels);
      int format = s.channels == 1 ? TJPF_GRAY : TJPF_RGB;
      // Warnings too (a file cut short decodes with grey rows): a damaged
      // photograph is refused, not measured.
      if (tjDecompress2(tj, data, size, s.data.data(), w, w * s.channels, h, format, 0) != 0)
        *error = std::string("damaged JPEG: ") + tjGetErrorStr2(tj);
      else
        ok = true;
    }
  }
  tjDestroy(tj);
  return ok;
}

}  // namespace

bool DecodePhoto(const std::string& bytes, Photo& out, std::string* error, const PhotoRequest& request) {
  std::string message;
  Stored s;
  bool ok = false;
  if (is_png(bytes)) ok = decode_png(bytes, s, request, &message);
  else if (is_jpeg(bytes)) ok = decode_jpeg(bytes, s, request, &message);
  else message = "not a PNG or JPEG image";
  if (!ok) {
    if (error) *error = message;
    return false;
  }
  StoredPixels in;
  in.data = s.data.data();
  in.channels = s.channels;
  in.depth = s.depth;
  // Holds for both decoders since neither pads its rows: 4000 RGB pixels of 16 bits take 4000 x 3
  // x 2 = 24000 bytes.
  in.stride = s.width * s.channels * (s.depth / 8);
  in.turn = Oriented{s.orientation, s.width, s.height};
  out.width = in.turn.width();
  out.height = in.turn.height();
  out.orientation = s.orientation;
  out.colour = s.channels == 3;
  PixelBox whole{0, 0, out.width, out.height};
  out.box = request.width == 0 ? whole : request.box;
  out.box.x0 = std::max(out.box.x0, 0);
  out.box.y0 = std::max(out.box.y0, 0);
  out.box.x1 = std::min(out.box.x1, out.width);
  out.box.y1 = std::min(out.box.y1, out.height);
  // A box wholly outside becomes empty instead of negative: x from 500 to 600 in a picture 400
  // wide is cut to x1 = 400, then raised to 500.
  if (out.box.x1 < out.box.x0) out.box.x1 = out.box.x0;
  if (out.box.y1 < out.box.y0) out.box.y1 = out.box.y0;
  LinearFromStored(in, out.box, out.image);
  return true;
}

// Photographs from their files' bytes: PNG through libpng, JPEG through
// libjpeg-turbo, into linear light (photos/pixels.h), turned as their EXIF
// orientation says.  The native program's own; the page hands the reader
// the pixels its browser decoded.
#pragma once

#include <string>

#include "core/image.h"
#include "photos/pixels.h"

// The largest picture taken, in pixels: above any phone's camera.
constexpr double MaxPhotoPixels = 120e6;

// What to decode: a picture of any size whole (width 0), or one of exactly
// width x height pixels as shown, of which only `box` is wanted.
struct PhotoRequest {
  int width = 0, height = 0;
  PixelBox box;
};

struct Photo {
  LinearImage image;  // the box asked for, or the whole picture
  PixelBox box;       // where image lies in the shown picture
  int width = 0, height = 0;  // the shown picture
  int orientation = OrientationAsStored;
  bool colour = false;
};

// Decodes a PNG or JPEG file's bytes.  False, with `error` saying what is
// wrong ("not a PNG or JPEG image", "damaged JPEG: ...", "4000 x 3000
// pixels, not 3000 x 4000"), when the bytes are no such picture or not of
// the size asked for.
bool DecodePhoto(const std::string& bytes, Photo& out, std::string* error,
                 const PhotoRequest& request = PhotoRequest());

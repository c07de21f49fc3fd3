// Test support: what a camera makes of a picture in linear light, and the
// files it writes, so that the reader meets photographs as a user's are.
#pragma once

#include <cstdint>
#include <string>

#include "core/image.h"

enum class ShotFile { Png, Png16, Jpeg };

struct Shot {
  ShotFile kind = ShotFile::Png;
  bool colour = false;   // written as RGB: a red source, its light in the red channel mostly
  int quality = 92;      // of a JPEG
  int orientation = 1;   // the EXIF orientation written; the pixels stored turned to match
};

// The file's bytes of `shown` (linear light, 1 the brightest the file
// holds) as a camera writes it: sRGB-encoded, stored turned so that a
// viewer honouring `orientation` shows `shown`.
std::string EncodeShot(const LinearImage& shown, const Shot& shot);

// The file's bytes of the pixels `stored` as they are, tagged with the
// shot's orientation.
std::string EncodeStored(const LinearImage& stored, const Shot& shot);

// The stored picture that shows as `shown` under EXIF `orientation`.
LinearImage StoredFor(const LinearImage& shown, int orientation);

// What the camera and the stand do to a view before it is written.
struct CameraFaults {
  double exposure = 0.8;   // the full light of the face as a share of the file's white
  double noise = 0;        // of a pixel at full light (shot noise: it goes as the root of the light)
  double vignetting = 0;   // the share of light lost at the frame's corner
  double rotation = 0;     // of the camera about its axis, degrees
  int frame_width = 0, frame_height = 0;  // the frame the view is taken in; 0: the view's own
  double offset_x = 0, offset_y = 0;      // of the view's centre from the frame's, pixels
};

// The photograph of `view` through a camera with these faults, the exposure
// scaled by `gain` (its drift from station to station); `seed` makes the
// noise.
LinearImage Photograph(const LinearImage& view, const CameraFaults& faults, double gain, unsigned seed);

// The colour shot's channels: each pixel's linear value split over R, G, B
// in these shares (their sum 1), so that the channels sum to the value.
constexpr double RedShare = 0.8, GreenShare = 0.15, BlueShare = 0.05;

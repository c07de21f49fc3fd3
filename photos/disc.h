// The mirror's disc in the open photograph: its rim found to a fraction of
// a pixel and a circle fitted through it.
#pragma once

#include <string>

#include "core/image.h"

struct Disc {
  double cx = 0, cy = 0;  // the centre, pixels from the top-left pixel's centre
  double radius = 0;      // pixels
  int rim_points = 0;     // the rim points the circle went through
  double rim_rms = 0;     // their RMS distance from it, pixels
};

// The disc of the open photograph (the knife withdrawn, the face lit on a
// dark ground).  The rim is sought on rays from the centre: on each, where
// the light crosses half way between its levels just inside and just
// outside the rim.  Rays that meet no rim (a card hiding it, the frame
// cutting it) are left out, and the circle is fitted by least squares in
// passes that drop the points far from it.  False, with `error` saying
// why, when there is no such disc.
bool FindDisc(const LinearImage& open, Disc* disc, std::string* error);

// The value at (x, y) between pixel centres, bilinear; 0 outside.
float Bilinear(const LinearImage& image, double x, double y);

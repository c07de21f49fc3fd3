// The figures of the light a central obstruction lets through.
#pragma once

#include "analysis/reduce.h"
#include "core/record.h"

struct ClearAperture {
  double offset = 0;  // the reference radius used, from the radius of curvature, mm
  double wrms = 0;    // weighted RMS wavefront error over the annulus, waves
  double pv = 0;      // P-V wavefront error over the annulus, waves
};

// The figures over the profile points beyond the obstruction of
// `choice.cob` per cent of the diameter (the points the Strehl ratio and
// the encircled energy take), piston removed over them, at the reference
// radius of least weighted RMS error over them (the telescope focuses its
// light) or at the chosen offset; `r` holds the reduced profile of the
// radius of curvature R (mm).
ClearAperture ClearApertureFigures(const TestDescription& d, const Reduction& r, double R,
                                   const FocusChoice& choice);

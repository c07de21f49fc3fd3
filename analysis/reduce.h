// The reduction the analysis screens make on entry, and the figures of their
// results panel at a reference radius.
#pragma once

#include "core/record.h"

// The surface from the readings and its best focus: returns the radius of
// curvature R (mm) and sets *dR1 to the best-fit offset from it (mm).
double ReduceAtBestFocus(const TestDescription& d, Reduction& r, double* dR1);

// The figures of the results panel at reference radius R0 (mm) of a mirror of
// diameter D (mm) with a central obstruction of cob per cent: sets dz, TE,
// TEmax, WaveRating, WRMS, Strehl and EER, and returns the volume of glass
// remaining (mm^3).
double ResultsAt(const TestDescription& d, Reduction& r, double R0, double D, double cob);

// One reduction as a screen makes it on entry, at the best focus or at a
// chosen offset, with a central obstruction.
struct FocusChoice {
  bool at_best = true;  // else at `offset`
  double offset = 0;    // from the radius of curvature, mm
  double cob = 0;       // central obstruction, per cent, 0..80
};

struct Figures {
  double R = 0;            // radius of curvature, mm
  double best_offset = 0;  // best-fit offset from R, mm
  double offset = 0;       // offset of the reference radius used, mm
  double R0 = 0;           // reference radius R + offset, mm
  double D = 0;            // diameter, mm
  double cob = 0;          // central obstruction, per cent
  double volume = 0;       // glass remaining, mm^3
};

// The reduction of a test that passes the mask check.  False, with only the
// surface and the best focus reduced, when the chosen offset makes the
// reference radius zero or negative (the offset field refuses it).
bool ReduceTest(const TestDescription& d, Reduction& r, const FocusChoice& choice, Figures* out);

// The same at another focus of a test that ReduceTest reduced into r and
// `reduced`, without finding the surface and its best focus again.
bool RefocusTest(const TestDescription& d, Reduction& r, const Figures& reduced,
                 const FocusChoice& choice, Figures* out);

// The P-V wavefront error in waves, the 1/N the results panel shows with
// N = WaveRating / 2.
double PeakToValleyWaves(const Reduction& r);

// The zone mask: effective zone radii and the check of the mirror and mask
// description.
#pragma once

#include "core/record.h"

// The zones the tables and the check run over: Nmask, never more than the
// record's 15 rows, whatever a test file held.
int ZoneCount(const TestDescription& d);

// The effective radius of zone z from its entered columns: the entered
// value itself, or for inner and outer radii the mean of the radius that
// halves the annulus' area and the middle radius.
double EffectiveRadius(const TestDescription& d, int z);

// Recomputes Mask[z][2] for all 15 rows from the entered columns.
void Effective(TestDescription& d);

// The results of the mask check.
enum MaskCode {
  MaskValid = 0,
  MaskZeroRadius = 1,      // an effective radius is zero
  MaskRoCNotPositive = 2,  // the radius of curvature is zero or negative
  MaskDiamNotPositive = 3, // the diameter is zero or negative
  MaskNotIncreasing = 4,   // the effective radii do not increase
  MaskBeyondMirror = 5,    // an effective radius lies beyond the mirror
  MaskOutOfRange = 6,      // an entered radius is negative or beyond the mirror
  MaskRoCUnreal = 7,       // the radius of curvature is below 1e-6 mm or beyond 1e6 mm
  MaskDiamUnreal = 8,      // the diameter is below 1e-6 mm or beyond 1e6 mm
  MaskReadingBeyondRoC = 9,  // a reading is larger than the radius of curvature
};

// The lengths a mirror can have, in millimetres.
constexpr double ShortestLength = 1e-6;
constexpr double LongestLength = 1e6;

// MaskValid for a valid description, else the code of the last failing
// check in the order of the codes 2, 3, 4, 1, 5, 6.  A description that
// passes those is then held to what a real mirror can be: the first
// failing of the codes 7, 8, 9.
MaskCode MaskError(const TestDescription& d);

// The zone that a failing code 5, 6 or 9 is about (the first such zone);
// 0 for the other codes.
int MaskErrorZone(const TestDescription& d, MaskCode code);

// The setup panel's message for a failing code.
const char* MaskErrorText(MaskCode code);

// True when the conic of constant K and radius of curvature R has a surface
// out to the radius r (any one unit): its sagitta there is real, (1 + K)
// r^2 / R^2 at most 1.  False too when that is not a finite number.
bool ConicReachesRadius(double r, double R, double K);

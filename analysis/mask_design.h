// The Couder mask of a new test: zones of equal area between a first inner
// radius and the mirror's edge, and the knife-edge readings a perfect
// surface of the desired conic gives through them.
#pragma once

#include "core/record.h"

constexpr int MinZones = 2;  // the fewest zones a test holds

// What the mirror maker asks for.  Lengths are in the unit chosen by Unit.
struct MaskRequest {
  double Diam = 0;        // optical diameter
  double RoC = 0;         // radius of curvature
  double Def = -1;        // desired conic constant
  int Unit = 0;           // 1 inches, 0 millimetres
  int Zones = 0;          // MinZones..MaxZones
  double FirstInner = 0;  // inner radius of zone 1
  double Opening = 0;     // half-height of each opening
};

// What is wrong with a request, the first fault in this order.
enum class MaskFault {
  None,
  Diameter,    // not positive
  RoC,         // not positive
  Zones,       // outside MinZones..MaxZones
  FirstInner,  // negative, or not below the edge
  Opening,     // not positive, or higher than the mirror's radius
  NoSurface,   // the desired conic does not reach the mirror's edge
  TooLarge,    // the zone radii or readings overflow
};

MaskFault CheckMaskRequest(const MaskRequest& m);

// The outer radius of zone k of N zones of equal area between radius X and
// the edge r: sqrt(X^2 + (r^2 - X^2) k / N).  Zone k's inner radius is the
// outer radius of zone k - 1, zone 1's is X.
double ZoneEdge(double X, double r, int k, int N);

// The odd count nearest to the diameter in inches (the higher of two as
// near), at least 3 and at most MaxZones.
int SuggestedZones(double Diam, int Unit);

// A third of the mirror's radius.
double DefaultOpening(double Diam);

// The knife-edge reading of a perfect conic of constant K and radius of
// curvature R at zone radius h, from the centre of curvature: where the
// normal at h meets the axis (NormalAberration), which the reduction reads
// directly for a moving source and as twice that for a fixed one.
// Positive away from the mirror; the unit is that of h and R.
double PerfectReading(double h, double K, double R, int Moving);

// The new test of a checked request: its mirror, an inner and outer radius
// mask of equal-area zones, a fixed source and one set of readings at zero.
void DescribeMaskTest(const MaskRequest& m, TestDescription& d);

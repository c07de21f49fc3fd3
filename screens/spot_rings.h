// The simulated star images of F7: grey levels placed dot by dot along
// concentric rings, four colours standing for the levels 0, 1/3, 2/3 and 1.
#pragma once

// Angular samples on the ring of radius k pixels: 6*pi*k truncated.
int ring_samples(int k);

// Target levels of rings 1..100 from the intensities Inten[1..100]: log10
// mapped so that 10^-3.5 is level 0 and 10^-0.5 level 1, -1/6 at or below
// 1e-4; ring 100 gets 2, all white, the picture's bound.
void ring_levels(const double* Inten, double* level);

struct RingPixel {
  int x, y;
};

// The dots of ring k from angle phistart, relative to its centre, written to
// `out`, which has room for ring_samples(k) of them; returns how many.
// Sample i lies at angle phi = phistart + i * (2*pi/ring_samples(k)) on
// pixel (trunc(cos(phi) * k), trunc(sin(phi) * k)), truncated toward zero;
// the dots are sample 0 and every sample on another pixel than the one
// before.  from_library, where given, receives the number of samples placed
// by the maths library's own values.
//
// A sample's pixel changes only where its angle crosses one of the ring's
// boundaries, where k*cos or k*sin passes one of the integers +-1 ..
// +-(k - 1) (truncation toward zero has none at 0): 8(k - 1) angles a turn,
// the ring's own, so the dots are found boundary by boundary.  The samples
// between two boundaries are counted from the angles and give one dot, the
// pixel between, if there are any; each sample within Near (1e-6 radian) of
// a boundary, or of a quarter turn where k*cos or k*sin meets +-k, is placed
// by the library.  Every other sample lies on the pixel the library gives
// it: its exact coordinates lie at least 0.99 * Near (a boundary is crossed
// at a slope of at least sqrt(2k - 1) pixels a radian) or k * Near^2 / 2.02
// (at a quarter turn) from any integer where truncation changes, while the
// library's value, cos(phi) within one unit in the last place (as glibc's
// and musl's are) scaled by k with one rounding, lies within 3.4e-16 * k of
// the exact one.  The boundaries' angles (acos(m/k)) and the samples', as
// the library form rounds them, are known to 1e-9 of a sample's step for
// rings up to radius 9000; the window around each boundary, counted in
// samples, is 1e-6 step wider on each side.  Larger rings, and start angles
// outside 0 <= phistart < 2*pi, are placed by the library sample by sample.
int ring_dots(int k, double phistart, RingPixel* out, int* from_library);

// Ring k around (cx, cy), from angle phistart, of the mean level `fill`.
struct StarRing {
  int k;
  double fill;
  int cx, cy;
  double phistart;
};

// Draws ring k around (cx, cy) from angle phistart with the mean level
// `fill`: each dot's level follows the ring's accumulated error, and a
// sample on the pixel of the dot before it is skipped.  Returns the number
// of dots placed.  A ring's dots are held in memory until they are placed.
int spot_ring(int k, double fill, int cx, int cy, double phistart);

// Draws the rings in turn, each as spot_ring draws it, a later ring over
// the pixels it shares with an earlier one.  The rings' levels are worked
// out side by side, many rings at once, and kept by their mean levels for
// the next drawing.
void spot_rings(const StarRing* rings, int count);

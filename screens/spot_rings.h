// The simulated star images of F7: grey levels placed dot by dot along
// concentric rings, four colours standing for the levels 0, 1/3, 2/3 and 1.
#pragma once

#include <climits>
#include <cmath>

// Angular samples on the ring of radius k pixels: 6*pi*k truncated.
int ring_samples(int k);

// Target levels of rings 1..100 from the intensities Inten[1..100]: log10
// mapped so that 10^-3.5 is level 0 and 10^-0.5 level 1, -1/6 at or below
// 1e-4; ring 100 gets 2, all white, the picture's bound.
void ring_levels(const double* Inten, double* level);

struct RingPixel {
  int x, y;
};

// The pixels of the samples of ring k around (cx, cy), in turn from angle
// phistart: sample i at angle phi = phistart + i * (2*pi/ring_samples(k)) on
// pixel (trunc(cos(phi) * k) + cx, trunc(sin(phi) * k) + cy), truncated
// toward zero.  The cosines and sines are stepped by rotations, from one
// sample to the next or the one after it; a coordinate whose stepped value
// lies so near a pixel boundary that the stepping error could move it
// across is taken from the maths library instead, so every pixel is the one
// the library's values give, for 0 <= phistart < 2*pi and rings up to
// radius 9000.
class RingWalk {
 public:
  RingWalk(int k, int cx, int cy, double phistart);
  int samples() const { return N_; }

  // Writes the pixels of the next samples, at most `count`, to `out`, and
  // returns how many it wrote: 0 once every sample has been given.
  int next(RingPixel* out, int count);

  // Coordinates taken from the maths library so far.
  int library_coordinates() const { return library_; }

 private:
  // A sample's stepped coordinates (x, y), as one value of two lanes (GCC's
  // and Clang's vector extensions: one register where the processor has
  // them), and bit masks and truncations of such pairs.
  typedef double Pair __attribute__((vector_size(16)));
  typedef long long Bits __attribute__((vector_size(16)));
  typedef int IntPair __attribute__((vector_size(8)));

  // How near an integer a stepped coordinate may lie and still be truncated as
  // it is.  With u = 2^-53 and the library's cos and sin within one unit in
  // the last place (as glibc's and musl's are), the stepping keeps this
  // invariant: sample i's stepped (x, y) lies within (3 + 5i)*u*k of
  // k*(cos, sin) of the angle phistart + i*dphi taken exactly.  Sample 0 is
  // two library values, each scaled by k with one rounding: 2*sqrt(2)*u*k.
  // Each step, by dphi or by 2*dphi (exact in binary), is an exact rotation,
  // which keeps the error as it is, plus the error of the rotation's cosine
  // and sine (at most sqrt(2)*u*r for a point at radius r) plus the roundings
  // of two products and a sum per coordinate (2*sqrt(2)*u*r, with or without
  // fused multiply-adds): under 5*u*k, as r/k stays within 1e-9 of 1.
  // Sample i lies at most i steps from sample 0.
  // The library's own value, cos(phi)*k with phi as the double sample angle,
  // lies within 2*u*k of k*cos(phi), and phi within 6*pi*u of the exact angle
  // (the product i*dphi stays under 2*pi, the sum under 4*pi).  So a stepped
  // coordinate and the library's differ by less than (24 + 5i)*u*k, and with
  // i < N <= 6*pi*k, by less than (24 + 30*pi*k)*k*u: 1.1e-10 pixel on ring
  // 100, under Margin up to radius 9000.  Where the stepped value lies at
  // least Margin from every integer, no integer lies between the two values,
  // so both truncate toward zero alike; 0 counts among the integers, which
  // only sends a few more coordinates to the library.  1e-6 leaves a factor
  // of 10^4 over the bound on the pictures' rings, and a few dozen library
  // coordinates per pair of pictures.
  static constexpr double Margin = 1e-6;

  // True when the stepped coordinate v lies at least Margin from every
  // integer, with t its truncation toward zero.  A NaN or a value beyond
  // int's range is never clear, so the conversion is always defined.
  static bool truncates_clearly(double v, int& t) {
    if (!(std::fabs(v) < INT_MAX)) return false;
    t = static_cast<int>(v);
    double f = std::fabs(v - t);
    return f >= Margin && f <= 1 - Margin;
  }

  // The truncations (ii, jj) of v, true where both coordinates lie at least
  // Margin from every integer, for a walk whose coordinates are finite and
  // within int's range: the distance of each from the nearest integer is
  // 0.5 - |f - 0.5|, f its fraction, tested for both lanes at once.
  // (Within a rounding error of Margin this test and truncates_clearly may
  // differ; both truncations are then right.)
  static bool clear(Pair v, int& ii, int& jj) {
    IntPair t = __builtin_convertvector(v, IntPair);
    Bits n = near(v, t);
    ii = t[0];
    jj = t[1];
    return (n[0] | n[1]) == 0;
  }

  // All ones in the lane of each coordinate of v (t its truncation) that
  // lies nearer an integer than Margin; clear's test.
  static Bits near(Pair v, IntPair t) {
    const Bits magnitude = {LLONG_MAX, LLONG_MAX};  // all the bits but the sign
    auto abs = [&](Pair p) { return (Pair)((Bits)p & magnitude); };
    return (Bits)(abs(abs(v - __builtin_convertvector(t, Pair)) - 0.5) > 0.5 - Margin);
  }

  // v rotated: (x*C - y*S, y*C + x*S), each product rounded once, for
  // c = (C, C) and s = (-S, S).
  static Pair rotate(Pair v, Pair c, Pair s) { return v * c + __builtin_shufflevector(v, v, 1, 0) * s; }

  // The pixel of sample i from its stepped coordinates v alone.
  RingPixel pixel(int i, Pair v);

  int k_, cx_, cy_, N_;
  double phistart_, dphi_;
  // The rotations from one sample to the next and to the one after it, as
  // the pairs they multiply v and v's lanes swapped by.
  Pair c1_, s1_, c2_, s2_;
  // The stepped coordinates of the samples 2m and 2m + 1, the next sample
  // being one of them.
  Pair even_, odd_;
  // The start is finite and the ring small enough that every stepped
  // coordinate, never more than a rounding beyond k from 0, converts to int.
  bool finite_;
  int i_ = 0;  // the next sample
  int library_ = 0;
};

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
// of dots placed.
int spot_ring(int k, double fill, int cx, int cy, double phistart);

// Draws two rings that share no pixel, each as spot_ring draws it, the dots
// of the one placed between those of the other.
void spot_ring_pair(const StarRing& a, const StarRing& b);

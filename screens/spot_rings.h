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
// toward zero.  The cosines and sines are stepped from one sample to the
// next by a rotation; a coordinate whose stepped value lies so near a pixel
// boundary that the stepping error could move it across is taken from the
// maths library instead, so every pixel is the one the library's values
// give, for 0 <= phistart < 2*pi and rings up to radius 9000.
class RingWalk {
 public:
  RingWalk(int k, int cx, int cy, double phistart);
  int samples() const { return N_; }

  // The pixel of the next sample, 0 first; at most samples() of them.
  RingPixel next() {
    int ii, jj;
    if (!truncates_clearly(x_, ii)) [[unlikely]] ii = library_x();
    if (!truncates_clearly(y_, jj)) [[unlikely]] jj = library_y();
    double x = x_ * C_ - y_ * S_;
    y_ = y_ * C_ + x_ * S_;
    x_ = x;
    i_++;
    return {ii + cx_, jj + cy_};
  }

  // Coordinates of the samples so far taken from the maths library.
  int library_coordinates() const { return library_; }

 private:
  // How near an integer a stepped coordinate may lie and still be truncated as
  // it is.  With u = 2^-53 and the library's cos and sin within one unit in
  // the last place (as glibc's and musl's are), the stepping keeps this
  // invariant: after i steps, (x, y) lies within (3 + 5i)*u*k of
  // k*(cos, sin) of the angle phistart + i*dphi taken exactly.  The start is
  // two library values, each scaled by k with one rounding: 2*sqrt(2)*u*k.
  // Each step is an exact rotation, which keeps the error as it is, plus the
  // error of C and S (at most sqrt(2)*u*r for a point at radius r) plus the
  // roundings of two products and a sum per coordinate (2*sqrt(2)*u*r, with
  // or without fused multiply-adds): under 5*u*k, as r/k stays within 1e-9
  // of 1.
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

  double angle() const;  // of the next sample, as the library form has it
  // The next sample's coordinates from the library's cosine and sine.
  int library_x();
  int library_y();

  int k_, cx_, cy_, N_;
  double phistart_, dphi_;
  double C_, S_;  // the rotation from one sample to the next
  double x_, y_;  // cos(phi) * k and sin(phi) * k of the next sample, stepped
  int i_ = 0, library_ = 0;
};

// Draws ring k around (cx, cy) from angle phistart with the mean level
// `fill`: each dot's level follows the ring's accumulated error, and a
// sample on the pixel of the dot before it is skipped.  Returns the number
// of dots placed.
int spot_ring(int k, double fill, int cx, int cy, double phistart);

// The simulated star images of F7: grey levels placed dot by dot along
// concentric rings, four colours standing for the levels 0, 1/3, 2/3 and 1.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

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
// toward zero.  The cosines and sines are stepped by rotations, four
// samples at a time; a coordinate whose stepped value lies so near a pixel
// boundary that the stepping error could move it across is taken from the
// maths library instead, so every pixel is the one the library's values
// give, for 0 <= phistart < 2*pi and rings up to radius 9000.
class RingWalk {
 public:
  RingWalk(int k, int cx, int cy, double phistart);
  int samples() const { return N_; }

  // Writes the pixels of the next samples, at most `count`, to `out`, and
  // returns how many it wrote: 0 once every sample has been given.
  int next(RingPixel* out, int count);

  // Walks every sample left and writes the pixels of the ring's dots among
  // them to `out`, which has room for them all: of the samples, those on
  // another pixel than the sample before (before the first, the pixel
  // (0, 0)).  Returns how many.
  int next_dots(RingPixel* out);

  // Coordinates taken from the maths library so far.
  int library_coordinates() const { return library_; }

 private:
  // The stepped x or y of four samples, one value of four lanes (GCC's and
  // Clang's vector extensions: one or two registers where the processor
  // has them), and their truncations.
  typedef double Quad __attribute__((vector_size(32)));
  typedef int IntQuad __attribute__((vector_size(16)));

  // How near a pixel boundary a stepped coordinate may lie and still be
  // truncated as it is.  With u = 2^-53 and the library's cos and sin within
  // one unit in the last place (as glibc's and musl's are), the stepping
  // keeps this invariant: sample i's stepped (x, y) lies within (3 + 5i)*u*k
  // of k*(cos, sin) of the angle phistart + i*dphi taken exactly.  Sample 0
  // is two library values, each scaled by k with one rounding:
  // 2*sqrt(2)*u*k.  Each step, by dphi, 2*dphi or 4*dphi (exact in binary),
  // is an exact rotation, which keeps the error as it is, plus the error of
  // the rotation's cosine and sine (at most sqrt(2)*u*r for a point at
  // radius r) plus the roundings of two products and a sum per coordinate
  // (2*sqrt(2)*u*r, with or without fused multiply-adds): under 5*u*k, as
  // r/k stays within 1e-9 of 1.  Sample i lies at most i steps from sample
  // 0 (samples 1, 2 and 3 one, two and three steps of dphi, each later
  // sample one step of 4*dphi from the sample four before it).  The
  // library's own value, cos(phi)*k with phi as the double sample angle,
  // lies within 2*u*k of k*cos(phi), and phi within 6*pi*u of the exact
  // angle (the product i*dphi stays under 2*pi, the sum under 4*pi).  So a
  // stepped coordinate and the library's differ by less than (24 + 5i)*u*k,
  // and with i < N <= 6*pi*k, by less than (24 + 30*pi*k)*k*u: 1.1e-10
  // pixel on ring 100, under Margin up to radius 9000.  Truncation toward
  // zero is monotone, so where v - Margin and v + Margin (each rounded, by
  // far less than Margin) truncate alike, every value between them
  // truncates so, the library's among them.  1e-6 leaves a factor of 10^4
  // over the bound on the pictures' rings, and a few dozen library
  // coordinates per pair of pictures.
  static constexpr double Margin = 1e-6;

  // True when the stepped coordinate v truncates clearly, to t.  A NaN or a
  // value beyond int's range never does, so the conversions are defined.
  static bool truncates_clearly(double v, int& t) {
    if (!(std::fabs(v) < INT_MAX / 2)) return false;
    t = static_cast<int>(v - Margin);
    return t == static_cast<int>(v + Margin);
  }

  // v - Margin and v + Margin, truncated toward zero, for a walk whose
  // coordinates are finite and within half of int's range.
  static IntQuad below(const Quad& v) { return truncate(v - Margin); }
  static IntQuad above(const Quad& v) { return truncate(v + Margin); }
  // v's lanes truncated toward zero, in WebAssembly by its own instruction,
  // which would trap beyond int's range (the compiler's portable conversion
  // first tests the range, lane by lane).
  static IntQuad truncate(const Quad& v) {
#if defined(__wasm__)
    return IntQuad{__builtin_wasm_trunc_s_i32_f64(v[0]), __builtin_wasm_trunc_s_i32_f64(v[1]),
                   __builtin_wasm_trunc_s_i32_f64(v[2]), __builtin_wasm_trunc_s_i32_f64(v[3])};
#else
    return __builtin_convertvector(v, IntQuad);
#endif
  }

  // The next samples, at most `count`, written to out as next or next_dots
  // writes them.
  template <bool Dots>
  [[gnu::always_inline]] int walk(RingPixel* out, int count);
#if defined(__x86_64__) && defined(__GNUC__)
  // next_dots compiled for the processors with AVX2 and FMA, whose Quads
  // are one register each; next_dots takes it where the processor has them.
#define VELMAR_WIDE_WALK 1
  int next_dots_wide(RingPixel* out);
#endif

  // The pixel of sample i from its stepped coordinates (x, y) alone.
  RingPixel pixel(int i, double x, double y);

  // The lanes (x, y) rotated by the angle of cosine c and sine s in every
  // lane: by 4*dphi, each sample four samples on.
  static void rotate(Quad& x, Quad& y, const Quad& c, const Quad& s) {
    const Quad x1 = x * c - y * s;
    y = y * c + x * s;
    x = x1;
  }

  int k_, cx_, cy_, N_;
  double phistart_, dphi_;
  double c4_, s4_;  // the rotation by 4*dphi
  // The stepped coordinates of the samples 4m .. 4m + 3, lane by lane, the
  // next sample being one of them.
  Quad x_, y_;
  // The start is finite and the ring small enough that every stepped
  // coordinate, never more than a rounding beyond k from 0, lies within half
  // of int's range.
  bool finite_;
  int i_ = 0;  // the next sample
  // The pixel of the sample before it, its eight bytes as one number.
  std::uint64_t last_ = 0;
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
// of dots placed.  For rings of radius 0 to 9000, as RingWalk; a ring's
// dots are held in memory until they are placed.
int spot_ring(int k, double fill, int cx, int cy, double phistart);

// Draws the rings in turn, each as spot_ring draws it, a later ring over
// the pixels it shares with an earlier one.  The rings' levels are worked
// out side by side, many rings at once.
void spot_rings(const StarRing* rings, int count);

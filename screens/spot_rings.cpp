#include "screens/spot_rings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/record.h"
#include "core/trunc.h"
#include "platform/graphics.h"

int ring_samples(int k) { return trunc_int(6 * pi * k); }

void ring_levels(const double* Inten, double* level) {
  for (int k = 1; k <= 100; k++) {
    double L = Inten[k] > 0.0001 ? std::log10(Inten[k]) : -4.0;
    level[k] = (L + 3.5) / 3.0;
  }
  level[100] = 2.0;
}

RingWalk::RingWalk(int k, int cx, int cy, double phistart)
    : k_(k), cx_(cx), cy_(cy), N_(ring_samples(k)), phistart_(phistart), dphi_(2 * pi / N_) {
  c4_ = std::cos(4 * dphi_);
  s4_ = std::sin(4 * dphi_);
  const double c1 = std::cos(dphi_), s1 = std::sin(dphi_);
  const double c2 = std::cos(2 * dphi_), s2 = std::sin(2 * dphi_);
  // Lane `to` set to lane `from` rotated by the angle of cosine c, sine s.
  auto rotate = [&](int to, int from, double c, double s) {
    x_[to] = x_[from] * c - y_[from] * s;
    y_[to] = y_[from] * c + x_[from] * s;
  };
  x_[0] = std::cos(phistart) * k;
  y_[0] = std::sin(phistart) * k;
  rotate(1, 0, c1, s1);
  rotate(2, 0, c2, s2);  // two steps of dphi from sample 0, as one
  rotate(3, 2, c1, s1);
  finite_ = std::isfinite(x_[0]) && std::isfinite(y_[0]) && k < INT_MAX / 4;
}

RingPixel RingWalk::pixel(int i, double x, double y) {
  int ii = 0, jj = 0;
  const double phi = phistart_ + i * dphi_;  // as the library form has it
  if (!truncates_clearly(x, ii)) {
    library_++;
    ii = trunc_int(std::cos(phi) * k_);
  }
  if (!truncates_clearly(y, jj)) {
    library_++;
    jj = trunc_int(std::sin(phi) * k_);
  }
  return {ii + cx_, jj + cy_};
}

// On x86-64 the walk is compiled twice, for the processors of the
// architecture's baseline and for those with AVX2 and FMA.  Each coordinate
// is taken as it truncates clearly or from the library, so both give every
// pixel alike.
template <bool Dots>
inline int RingWalk::walk(RingPixel* out, int count) {
  typedef int Pixels __attribute__((vector_size(16)));  // two pixels
  typedef long long Bits __attribute__((vector_size(16)));
  const int end = std::min(N_, i_ + std::max(count, 0));
  const IntQuad cx = IntQuad{} + cx_, cy = IntQuad{} + cy_;
  // Kept apart from what out may alias.
  const Quad c = Quad{} + c4_, s = Quad{} + s4_;
  Quad x = x_, y = y_;
  std::uint64_t last = last_;
  int i = i_, n = 0;
  // A sample's pixel, as a number p, to out: a dot only where it differs
  // from the pixel before.
  auto put = [&](std::uint64_t p) {
    std::memcpy(out + n, &p, sizeof p);
    n += !Dots || p != last;
    last = p;
  };
  while (i < end) {
    if (i % 4 == 0 && finite_)
      for (; end - i >= 4; i += 4) {
        // Four samples tested at once.
        const IntQuad xt = below(x), yt = below(y);
        const Bits differ = (Bits)((xt ^ above(x)) | (yt ^ above(y)));
        if ((differ[0] | differ[1]) != 0) [[unlikely]]
          break;
        const Bits first = (Bits)(Pixels)__builtin_shufflevector(xt + cx, yt + cy, 0, 4, 1, 5);
        const Bits second = (Bits)(Pixels)__builtin_shufflevector(xt + cx, yt + cy, 2, 6, 3, 7);
        put(first[0]);
        put(first[1]);
        put(second[0]);
        put(second[1]);
        rotate(x, y, c, s);
      }
    if (i == end) break;
    // One sample, alone.
    double lane_x[4], lane_y[4];
    std::memcpy(lane_x, &x, sizeof x);
    std::memcpy(lane_y, &y, sizeof y);
    const RingPixel p = pixel(i, lane_x[i % 4], lane_y[i % 4]);
    std::uint64_t bits;
    std::memcpy(&bits, &p, sizeof bits);
    put(bits);
    if (++i % 4 == 0) rotate(x, y, c, s);
  }
  x_ = x;
  y_ = y;
  last_ = last;
  i_ = i;
  return n;
}

int RingWalk::next(RingPixel* out, int count) { return walk<false>(out, count); }

int RingWalk::next_dots(RingPixel* out) {
#ifdef VELMAR_WIDE_WALK
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return next_dots_wide(out);
#endif
  return walk<true>(out, N_ - i_);
}

#ifdef VELMAR_WIDE_WALK
__attribute__((target("avx2,fma"))) int RingWalk::next_dots_wide(RingPixel* out) { return walk<true>(out, N_ - i_); }
#endif

namespace {

// The rings drawn together, one to a lane: a dot's level waits on the dot
// before it on its ring, so the chains of many rings are stepped side by
// side, dot d of every lane at once, two lanes to a register.
constexpr int Lanes = 16;
typedef double Pair __attribute__((vector_size(16)));
typedef long long Bits __attribute__((vector_size(16)));

// The levels of dots 0 .. dots-1 of rings of the mean levels fill[0 ..
// Lanes-1], dot d of lane l < lanes at level[l * room + d].  A ring's first dot
// takes the level of its mean; while the mean of the dots placed stays
// below the ring's, the error the next dot answers grows until a brighter
// dot is placed, above it the error shrinks:
//   dfill(0) = fill, dfill(d) = dfill(d - 1) + fill - S(d) / (3 d),
// with S(d) the sum of the levels of dots 0 .. d-1, an integer, so every
// sum and quotient is exact or rounded once, alike in every lane.  A
// dot's level is the band that holds its dfill, the thresholds midway
// between the levels 0, 1/3, 2/3 and 1.
void chain_levels(const double* fill, int lanes, int dots, std::uint8_t* level, int room) {
  constexpr int Pairs = Lanes / 2;
  const Pair zero = {}, one = zero + 1.0;
  Pair f[Pairs], dfill[Pairs], S[Pairs] = {};
  for (int j = 0; j < Pairs; j++) dfill[j] = f[j] = Pair{fill[2 * j], fill[2 * j + 1]};
  for (int d = 0; d < dots; d++) {
    const double n = 3.0 * d;
#pragma GCC unroll 8
    for (int j = 0; j < Pairs; j++) {
      if (d > 0) dfill[j] = dfill[j] + f[j] - S[j] / n;
      const Pair v = dfill[j];
      const Pair kk = (v > 0.1665 ? one : zero) + (v > 0.5 ? one : zero) + (v > 0.8335 ? one : zero);
      S[j] += kk;
      // 2^52 + kk holds kk in its last bits, without a conversion.
      const Bits held = (Bits)(kk + 0x1p52);
      if (2 * j < lanes) level[2 * j * room + d] = static_cast<std::uint8_t>(held[0]);
      if (2 * j + 1 < lanes) level[(2 * j + 1) * room + d] = static_cast<std::uint8_t>(held[1]);
    }
  }
}

// Ring r's dots at their levels.  Every pixel of ring k lies within k of
// the centre on each axis: a ring whose square is on the screen is written
// straight into the framebuffer, any other one clipped pixel by pixel.
void place_dots(const StarRing& r, const RingPixel* dot, int dots, const std::uint8_t* level) {
  constexpr std::uint8_t LevelColour[4] = {Black, DarkGray, LightGray, White};
  const bool on_screen = r.k >= 0 && long(r.cx) - r.k >= 0 && long(r.cx) + r.k < ScreenW &&
                         long(r.cy) - r.k >= 0 && long(r.cy) + r.k < ScreenH;
  Framebuffer& fb = framebuffer();
  if (on_screen)
    for (int d = 0; d < dots; d++) fb.px[dot[d].y][dot[d].x] = LevelColour[level[d]];
  else
    for (int d = 0; d < dots; d++) putpixel(dot[d].x, dot[d].y, LevelColour[level[d]]);
}

// Rings drawn up to `lanes` (at most Lanes) at a time, with room for the
// dots and levels of the largest, kept from one group of rings to the next.
class LaneDrawing {
 public:
  LaneDrawing(int lanes, int most_samples)
      : room_(std::max(most_samples, 0)),
        dot_(new RingPixel[std::size_t(room_) * lanes]),
        level_(new std::uint8_t[std::size_t(room_) * lanes]) {}

  // Up to `lanes` rings of at most most_samples samples, in turn, each as
  // spot_ring draws it; the number of dots of each into placed.
  void draw(const StarRing* rings, int count, int* placed) {
    double fill[Lanes] = {};
    int most = 0;
    for (int l = 0; l < count; l++) {
      placed[l] = RingWalk(rings[l].k, rings[l].cx, rings[l].cy, rings[l].phistart).next_dots(lane_dots(l));
      fill[l] = rings[l].fill;
      most = std::max(most, placed[l]);
    }
    chain_levels(fill, count, most, level_.get(), room_);
    for (int l = 0; l < count; l++) place_dots(rings[l], lane_dots(l), placed[l], level_.get() + std::size_t(room_) * l);
  }

 private:
  RingPixel* lane_dots(int l) { return dot_.get() + std::size_t(room_) * l; }

  int room_;  // samples a lane has room for
  std::unique_ptr<RingPixel[]> dot_;
  std::unique_ptr<std::uint8_t[]> level_;
};

}  // namespace

int spot_ring(int k, double fill, int cx, int cy, double phistart) {
  const StarRing r{k, fill, cx, cy, phistart};
  int placed;
  LaneDrawing(1, ring_samples(k)).draw(&r, 1, &placed);
  return placed;
}

void spot_rings(const StarRing* rings, int count) {
  int most_samples = 0;
  for (int i = 0; i < count; i++) most_samples = std::max(most_samples, ring_samples(rings[i].k));
  LaneDrawing drawing(std::clamp(count, 0, Lanes), most_samples);
  int placed[Lanes];
  for (int first = 0; first < count; first += Lanes)
    drawing.draw(rings + first, std::min(Lanes, count - first), placed);
}

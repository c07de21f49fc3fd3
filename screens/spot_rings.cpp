#include "screens/spot_rings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/record.h"
#include "core/trunc.h"
#include "platform/graphics.h"

namespace {

// The level 0..3 whose band holds value; the thresholds lie midway between
// the levels.
int dot_level(double value) {
  int kk = 0;
  if (value > 0.1665) kk = 1;
  if (value > 0.5) kk = 2;
  if (value > 0.8335) kk = 3;
  return kk;
}

constexpr std::uint8_t LevelColour[4] = {Black, DarkGray, LightGray, White};

}  // namespace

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
  const double c = std::cos(dphi_), s = std::sin(dphi_);
  const double c2 = std::cos(2 * dphi_), s2 = std::sin(2 * dphi_);
  c1_ = Pair{c, c};
  s1_ = Pair{-s, s};
  c2_ = Pair{c2, c2};
  s2_ = Pair{-s2, s2};
  even_ = Pair{std::cos(phistart) * k, std::sin(phistart) * k};
  odd_ = rotate(even_, c1_, s1_);
  finite_ = std::isfinite(even_[0]) && std::isfinite(even_[1]) && k < INT_MAX / 2;
}

RingPixel RingWalk::pixel(int i, Pair v) {
  int ii = 0, jj = 0;
  if (!(finite_ && clear(v, ii, jj))) {
    const double phi = phistart_ + i * dphi_;  // as the library form has it
    if (!truncates_clearly(v[0], ii)) {
      library_++;
      ii = trunc_int(std::cos(phi) * k_);
    }
    if (!truncates_clearly(v[1], jj)) {
      library_++;
      jj = trunc_int(std::sin(phi) * k_);
    }
  }
  return {ii + cx_, jj + cy_};
}

int RingWalk::next(RingPixel* out, int count) {
  const int end = std::min(N_, i_ + std::max(count, 0));
  const Pair c2 = c2_, s2 = s2_;  // kept apart from what out may alias
  Pair even = even_, odd = odd_;
  int i = i_, n = 0;
  auto step = [&] {
    even = rotate(even, c2, s2);
    odd = rotate(odd, c2, s2);
  };
  if (i < end && i % 2 == 1) {
    out[n++] = pixel(i++, odd);
    step();
  }
  if (finite_) {
    typedef int Pixels __attribute__((vector_size(16)));  // two pixels
    const IntPair centre = {cx_, cy_};
    for (; i + 1 < end; i += 2) {
      // Both samples tested at once.
      const IntPair te = __builtin_convertvector(even, IntPair), to = __builtin_convertvector(odd, IntPair);
      const Bits near_either = near(even, te) | near(odd, to);
      if ((near_either[0] | near_either[1]) == 0) [[likely]] {
        const Pixels two = __builtin_shufflevector(te + centre, to + centre, 0, 1, 2, 3);
        std::memcpy(out + n, &two, sizeof two);
        n += 2;
      } else {
        out[n++] = pixel(i, even);
        out[n++] = pixel(i + 1, odd);
      }
      step();
    }
  }
  for (; i + 1 < end; i += 2) {
    out[n++] = pixel(i, even);
    out[n++] = pixel(i + 1, odd);
    step();
  }
  if (i < end) out[n++] = pixel(i++, even);
  even_ = even;
  odd_ = odd;
  i_ = i;
  return n;
}

namespace {

// The dots of a ring, placed one after the other: while the mean of the
// dots placed stays below the target, dfill grows until a brighter dot is
// placed; above it, dfill shrinks.  The mean that the next dot's dfill
// takes off is divided out for each of the four levels this dot may take
// before this dot's level is known, so that the divisions stand aside from
// the chain from one dot's level to the next.  Every pixel of ring k lies
// within k of the centre on each axis: a ring whose square is on the
// screen is written straight into the framebuffer, any other one clipped
// pixel by pixel.
struct Dots {
  typedef double Pair __attribute__((vector_size(16)));

  Framebuffer& fb;
  bool on_screen;
  double fill, dfill;
  int Nplaced = 0, fillN = 0;
  int kk = 0;                         // the level of the dot placed last
  alignas(16) double filled[4] = {};  // the mean after it, had it taken level 0, 1, 2 or 3

  Dots(const StarRing& r)
      : fb(framebuffer()),
        on_screen(r.k >= 0 && long(r.cx) - r.k >= 0 && long(r.cx) + r.k < ScreenW &&
                  long(r.cy) - r.k >= 0 && long(r.cy) + r.k < ScreenH),
        fill(r.fill),
        dfill(r.fill) {}

  void place(RingPixel p) {
    const double f = fillN, n = 3.0 * (Nplaced + 1);
    const Pair low = Pair{f, f + 1} / n, high = Pair{f + 2, f + 3} / n;
    if (Nplaced > 0) {
      dfill = dfill + fill - filled[kk];
      kk = dot_level(dfill);
    } else {
      kk = dot_level(fill);
    }
    fillN += kk;
    std::memcpy(filled, &low, sizeof low);
    std::memcpy(filled + 2, &high, sizeof high);
    if (on_screen) fb.px[p.y][p.x] = LevelColour[kk];
    else putpixel(p.x, p.y, LevelColour[kk]);
    Nplaced++;
  }
};

// A ring being drawn a stretch of samples at a time.  A sample on the
// pixel of the dot before it places no dot; whether it does varies from
// sample to sample in no pattern a processor could predict, so a stretch's
// samples are sifted into the pixels of its dots without a branch before
// the dots are placed.
struct RingDrawing {
  static constexpr int Stretch = 512;

  RingWalk walk;
  Dots dots;
  RingPixel last = {0, 0};
  RingPixel dot[Stretch];
  int n = 0;  // dots of the stretch

  explicit RingDrawing(const StarRing& r) : walk(r.k, r.cx, r.cy, r.phistart), dots(r) {}

  // The next stretch's dots into dot; false when the walk has ended.
  bool sift() {
    RingPixel sample[Stretch];
    const int samples = walk.next(sample, Stretch);
    n = 0;
    for (int i = 0; i < samples; i++) {
      dot[n] = sample[i];
      n += ((sample[i].x ^ last.x) | (sample[i].y ^ last.y)) != 0;
      last = sample[i];
    }
    return samples > 0;
  }
};

}  // namespace

int spot_ring(int k, double fill, int cx, int cy, double phistart) {
  RingDrawing r({k, fill, cx, cy, phistart});
  while (r.sift())
    for (int d = 0; d < r.n; d++) r.dots.place(r.dot[d]);
  return r.dots.Nplaced;
}

// Each ring's dots form a chain, each dot's level waiting on the one before;
// two chains side by side keep the processor busy while each waits.
void spot_ring_pair(const StarRing& a, const StarRing& b) {
  RingDrawing ra(a), rb(b);
  for (;;) {
    const bool more_a = ra.sift(), more_b = rb.sift();
    if (!more_a && !more_b) break;
    for (int d = 0; d < std::max(ra.n, rb.n); d++) {
      if (d < ra.n) ra.dots.place(ra.dot[d]);
      if (d < rb.n) rb.dots.place(rb.dot[d]);
    }
  }
}

#include "screens/spot_rings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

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

namespace {

// The angle from a boundary or a quarter turn within which the library
// places a sample, in radians: a few dozen samples of the pictures' 19,000.
constexpr double Near = 1e-6;
// Added to the window, in samples, for the roundings of the angles.
constexpr double Slack = 1e-6;
constexpr double QuarterTurn = std::numbers::pi / 2;
// The largest ring placed boundary by boundary, and the rings whose
// boundaries are worked out once for the program's life: the pictures'.
constexpr int LargestStepped = 9000, KeptRings = 100;

// A boundary as the samples count it, N samples on (N the ring's samples),
// where truncation is the floor: the samples up to `from` come before its
// window, those after from + window after it, on the pixel `after` until
// the next boundary.
struct Boundary {
  double from;
  RingPixel after;
};

// Ring k's (k >= 1) boundaries in a turn, quarter by quarter: in the first,
// its start (at which k*cos meets k), where the pixel becomes (k - 1, 0),
// then the 2(k - 1) angles acos(m/k) (x drops by one) and pi/2 - acos(m/k)
// (y rises by one), m = 1 .. k - 1, in order; each later quarter the first
// turned by a right angle, (x, y) to (-y, x), as truncation toward zero is
// odd.
struct RingBoundaries {
  int samples;        // ring_samples(k)
  double per_radian;  // samples a radian: 1 / dphi
  double window;      // samples within Near of a boundary, and the slack
  std::vector<Boundary> turn;

  explicit RingBoundaries(int k)
      : samples(ring_samples(k)),
        per_radian(1 / (2 * pi / samples)),
        window(2 * (Near * per_radian + Slack)) {
    std::vector<double> a(k), angle;  // a[m] = acos(m/k), falling with m
    for (int m = 1; m < k; m++) a[m] = std::acos(double(m) / k);
    std::vector<RingPixel> after;
    angle.push_back(0);
    after.push_back({k - 1, 0});
    for (int mx = k - 1, my = 1; mx >= 1 || my < k;) {
      const RingPixel p = after.back();
      if (my == k || (mx >= 1 && a[mx] <= QuarterTurn - a[my])) {
        angle.push_back(a[mx--]);
        after.push_back({p.x - 1, p.y});
      } else {
        angle.push_back(QuarterTurn - a[my++]);
        after.push_back({p.x, p.y + 1});
      }
    }
    turn.reserve(4 * angle.size());
    for (int q = 0; q < 4; q++)
      for (std::size_t j = 0; j < angle.size(); j++) {
        turn.push_back({samples + (q * QuarterTurn + angle[j]) * per_radian - window / 2, after[j]});
        after[j] = {-after[j].y, after[j].x};
      }
  }
};

const RingBoundaries& kept_boundaries(int k) {
  static const std::vector<RingBoundaries> kept = [] {
    std::vector<RingBoundaries> rings;
    for (int k = 1; k <= KeptRings; k++) rings.emplace_back(k);
    return rings;
  }();
  return kept[k - 1];
}

// A pixel, or a level, as one number: its eight bytes.
template <typename T>
std::uint64_t bits_of(const T& v) {
  static_assert(sizeof(T) == sizeof(std::uint64_t));
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// v, within int's range, truncated toward zero: in WebAssembly by its own
// instruction, without the portable conversion's test of the range.
int truncate(double v) {
#if defined(__wasm__)
  return __builtin_wasm_trunc_s_i32_f64(v);
#else
  return static_cast<int>(v);
#endif
}

// The dots of a ring so far, out[0 .. n-1], the pixel of the sample before
// (before the first, none: no ring reaches x = INT_MIN), and the samples
// the library placed.
struct Dots {
  RingPixel* out;
  int n = 0;
  std::uint64_t last = bits_of(RingPixel{INT_MIN, INT_MIN});
  int library = 0;

  // The pixel of the next sample or stretch of samples.
  void put(std::uint64_t p) {
    std::memcpy(out + n, &p, sizeof p);
    n += p != last;
    last = p;
  }
};

// Samples from .. to - 1 of ring k from angle phistart as the library
// places them.
[[gnu::noinline]] void put_library(int k, double phistart, int from, int to, Dots& dots) {
  const double dphi = 2 * pi / ring_samples(k);
  for (int i = from; i < to; i++) {
    const double phi = phistart + i * dphi;
    dots.put(bits_of(RingPixel{trunc_int(std::cos(phi) * k), trunc_int(std::sin(phi) * k)}));
    dots.library++;
  }
}

// Ring k's samples from angle phistart, 0 <= phistart < 2*pi, boundary by
// boundary.  The samples span less than a turn (2*pi as stored is a little
// short of a whole one), so the walk ends at the latest on the next turn
// but one's first boundary, which counts N samples or more before it.
// Compiled apart from its caller, as the levels and the placing are: in one
// function with them, WebAssembly engines run the loops a fifth slower.
[[gnu::noinline]] void put_stepped(int k, const RingBoundaries& b, double phistart, Dots& dots) {
  const int N = b.samples;
  const double window = b.window;
  double origin = -phistart * b.per_radian;  // where each turn's count starts
  const Boundary *begin = b.turn.data(), *end = begin + b.turn.size();
  // The boundaries whose windows end before sample 0 only set its pixel.
  const Boundary* h = std::partition_point(begin, end, [&](const Boundary& h) { return origin + h.from + window < N; });
  std::uint64_t stretch = bits_of((h == begin ? end : h)[-1].after);
  // Held apart from what dots.out may alias.
  RingPixel* const out = dots.out;
  int n = dots.n;
  std::uint64_t last = dots.last;
  int next = N;  // the first sample not yet put, N on
  for (;; h = begin, origin += 4 * QuarterTurn * b.per_radian)
    for (; h != end; ++h) {
      const double from = origin + h->from;
      const int before = truncate(from), near = truncate(from + window);
      // The stretch's samples next .. before, if any, on its pixel.
      const bool some = before >= next;
      std::memcpy(out + n, &stretch, sizeof stretch);
      n += some && stretch != last;
      last = some ? stretch : last;
      next = some ? before + 1 : next;
      if (near >= next) [[unlikely]] {
        Dots placed{out, n, last, dots.library};
        const int to = std::min(near + 1, 2 * N);
        put_library(k, phistart, next - N, to - N, placed);
        n = placed.n;
        last = placed.last;
        dots.library = placed.library;
        next = to;
      }
      if (next >= 2 * N) {
        dots.n = n;
        dots.last = last;
        return;
      }
      stretch = bits_of(h->after);
    }
}

}  // namespace

int ring_dots(int k, double phistart, RingPixel* out, int* from_library) {
  Dots dots{out};
  if (k >= 1 && k <= LargestStepped && phistart >= 0 && phistart < 4 * QuarterTurn) {
    if (k <= KeptRings)
      put_stepped(k, kept_boundaries(k), phistart, dots);
    else
      put_stepped(k, RingBoundaries(k), phistart, dots);
  } else {
    put_library(k, phistart, 0, ring_samples(k), dots);
  }
  if (from_library) *from_library = dots.library;
  return dots.n;
}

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
[[gnu::noinline]] void chain_levels(const double* fill, int lanes, int dots, std::uint8_t* level, int room) {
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

// Ring r's dots, relative to its centre, at their levels.  Every pixel of
// ring k lies within k of the centre on each axis: a ring whose square is
// on the screen is written straight into the framebuffer, any other one
// clipped pixel by pixel.
[[gnu::noinline]] void place_dots(const StarRing& r, const RingPixel* dot, int dots, const std::uint8_t* level) {
  constexpr std::uint8_t LevelColour[4] = {Black, DarkGray, LightGray, White};
  const bool on_screen = r.k >= 0 && long(r.cx) - r.k >= 0 && long(r.cx) + r.k < ScreenW &&
                         long(r.cy) - r.k >= 0 && long(r.cy) + r.k < ScreenH;
  if (on_screen) {
    std::uint8_t* centre = &framebuffer().px[r.cy][r.cx];
    for (int d = 0; d < dots; d++) centre[dot[d].y * ScreenW + dot[d].x] = LevelColour[level[d]];
  } else {
    for (int d = 0; d < dots; d++) putpixel(r.cx + dot[d].x, r.cy + dot[d].y, LevelColour[level[d]]);
  }
}

// The levels of rings' dots by the rings' mean levels, which alone decide
// them: a drawing keeps those of its rings for the next, which on the F7
// screen, redrawn for the same test, draws rings of the same means from new
// start angles.  Holds what the latest drawing used.
class KeptLevels {
 public:
  // The levels kept for the mean `fill`, at least `dots` of them, or null.
  const std::uint8_t* find(double fill, int dots) {
    auto it = chains_.find(bits_of(fill));
    if (it == chains_.end() || static_cast<int>(it->second.level.size()) < dots) return nullptr;
    it->second.used = true;
    return it->second.level.data();
  }
  // Keeps `dots` levels of the mean `fill`, in place of fewer.
  void keep(double fill, const std::uint8_t* level, int dots) {
    Chain& c = chains_[bits_of(fill)];
    if (static_cast<int>(c.level.size()) < dots) c.level.assign(level, level + dots);
    c.used = true;
  }
  // Drops the levels the drawing ending did not use.
  void end_drawing() {
    std::erase_if(chains_, [](const auto& entry) { return !entry.second.used; });
    for (auto& entry : chains_) entry.second.used = false;
  }

 private:
  struct Chain {
    std::vector<std::uint8_t> level;
    bool used = false;
  };
  std::unordered_map<std::uint64_t, Chain> chains_;
};

// The levels worked out for ring k of `dots` dots: for 8k + 8 at least, a
// few more than its stretches a turn (8(k - 1) + 5 boundaries), so that
// its mean's levels serve the ring from any start angle.
int chain_length(int k, int dots) { return static_cast<int>(std::max<long>(dots, std::min<long>(8L * k + 8, ring_samples(k)))); }

// Rings drawn up to `lanes` (at most Lanes) at a time, with room for the
// dots and levels of the largest, kept from one group of rings to the next.
class LaneDrawing {
 public:
  LaneDrawing(int lanes, int most_samples, KeptLevels& kept)
      : room_(std::max(most_samples, 0)),
        dot_(new RingPixel[std::size_t(room_) * lanes]),
        level_(new std::uint8_t[std::size_t(room_) * lanes]),
        kept_(kept) {}

  // Up to `lanes` rings of at most most_samples samples, in turn, each as
  // spot_ring draws it; the number of dots of each into placed.
  void draw(const StarRing* rings, int count, int* placed) {
    const RingPixel* dots[Lanes];
    const std::uint8_t* levels[Lanes];
    double fill[Lanes] = {};
    int misses = 0, most = 0;
    for (int l = 0; l < count; l++) {
      const StarRing& r = rings[l];
      dots[l] = lane_dots(l);
      placed[l] = ring_dots(r.k, r.phistart, lane_dots(l), nullptr);
      // The pixel before a ring's first sample counts as the screen's
      // (0, 0): a first sample there is no dot.
      if (placed[l] > 0 && long(dots[l][0].x) + r.cx == 0 && long(dots[l][0].y) + r.cy == 0) {
        dots[l]++;
        placed[l]--;
      }
      levels[l] = kept_.find(r.fill, placed[l]);
      if (levels[l] == nullptr) {
        levels[l] = lane_levels(misses);
        fill[misses++] = r.fill;
        most = std::max(most, chain_length(r.k, placed[l]));
      }
    }
    chain_levels(fill, misses, most, level_.get(), room_);
    for (int l = 0; l < count; l++) place_dots(rings[l], dots[l], placed[l], levels[l]);
    // Kept once the group is placed: keeping may move the levels it finds.
    for (int m = 0; m < misses; m++) kept_.keep(fill[m], lane_levels(m), most);
  }

 private:
  RingPixel* lane_dots(int l) { return dot_.get() + std::size_t(room_) * l; }
  std::uint8_t* lane_levels(int l) { return level_.get() + std::size_t(room_) * l; }

  int room_;  // samples a lane has room for
  std::unique_ptr<RingPixel[]> dot_;
  std::unique_ptr<std::uint8_t[]> level_;
  KeptLevels& kept_;
};

KeptLevels& kept_levels() {
  static KeptLevels kept;
  return kept;
}

}  // namespace

int spot_ring(int k, double fill, int cx, int cy, double phistart) {
  const StarRing r{k, fill, cx, cy, phistart};
  int placed;
  LaneDrawing(1, ring_samples(k), kept_levels()).draw(&r, 1, &placed);
  kept_levels().end_drawing();
  return placed;
}

void spot_rings(const StarRing* rings, int count) {
  int most_samples = 0;
  for (int i = 0; i < count; i++) most_samples = std::max(most_samples, ring_samples(rings[i].k));
  LaneDrawing drawing(std::clamp(count, 0, Lanes), most_samples, kept_levels());
  int placed[Lanes];
  for (int first = 0; first < count; first += Lanes)
    drawing.draw(rings + first, std::min(Lanes, count - first), placed);
  kept_levels().end_drawing();
}

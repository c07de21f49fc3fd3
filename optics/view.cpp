#include "optics/view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

double KnifeTransmission(SourceShape shape, double w, double x) {
  if (!(w > 0)) return x > 0 ? 1 : x < 0 ? 0 : 0.5;
  if (shape == SourceShape::Slit) return std::clamp(x / w + 0.5, 0.0, 1.0);
  // The part of a disc of diameter w on the open side of a chord at -x.
  double t = std::clamp(x / (w / 2), -1.0, 1.0);
  return 0.5 + (t * std::sqrt(1 - t * t) + std::asin(t)) / std::numbers::pi;
}

bool RonchiTransmits(double lpi, double x) {
  double half = MmPerInch / lpi / 2;
  return std::fmod(std::floor(x / half), 2.0) == 0;  // false for a landing point at infinity
}

OpticsFault CheckView(const OpticalTest& t, const ViewSettings& v) {
  if (v.mask && !t.has_radii) return OpticsFault::NoMaskRadii;
  return OpticsFault::None;
}

namespace {

// g(q) = u(h) / h against q = h^2, sampled evenly in q from the centre to
// the rim and read between samples linearly: a point (x, y) of the face
// sends its light to g(x^2 + y^2) * (x, y) in the knife's plane.  u is odd
// in h, so g is smooth in q at the centre.
class RadialTable {
 public:
  static constexpr int Samples = 8192;

  RadialTable(const OpticalTest& t, double station) : rim2_(t.rim * t.rim), g_(Samples + 2) {
    double zk = KnifeZ(t, station), zs = t.moving ? zk : t.source_z;
    step_ = rim2_ / Samples;
    for (int k = 1; k <= Samples; k++) {
      double h = std::sqrt(k * step_);
      g_[k] = Landing(t.surface, h, zs, zk) / h;
    }
    double h0 = std::sqrt(step_) * 1e-3;
    g_[0] = Landing(t.surface, h0, zs, zk) / h0;
    g_[Samples + 1] = g_[Samples];  // the rim's own pixels read it without a test
  }

  // q clamped to the rim: the pixels that straddle it take the rim's value.
  double operator()(double q) const {
    double f = std::min(q, rim2_) / step_;
    int k = static_cast<int>(f);
    double frac = f - k;
    return g_[k] + (g_[k + 1] - g_[k]) * frac;
  }

 private:
  double rim2_, step_;
  std::vector<double> g_;
};

// Coverage of a pixel by the inside of an edge at signed distance d pixels
// (positive inside): a pixel-wide ramp, so that edges fall between pixels.
double Cover(double d) { return std::clamp(d + 0.5, 0.0, 1.0); }

// The card's openings: annuli between the chords at +-opening, those that
// touch or overlap joined, so that no card shows between them.
struct Openings {
  std::vector<std::pair<double, double>> bands;  // inner and outer radius, mm, ascending
  double half_height;                            // mm
};

Openings OpeningsOf(const OpticalTest& t) {
  std::vector<std::pair<double, double>> zones;
  for (int z = 1; z <= t.zones; z++)
    if (t.outer[z] > t.inner[z]) zones.push_back({t.inner[z], t.outer[z]});
  std::sort(zones.begin(), zones.end());
  Openings o{{}, t.opening};
  for (const auto& band : zones) {
    if (!o.bands.empty() && band.first <= o.bands.back().second)
      o.bands.back().second = std::max(o.bands.back().second, band.second);
    else
      o.bands.push_back(band);
  }
  return o;
}

// Coverage of the pixel at height y mm and radius r mm by the openings.
double OpeningCover(const Openings& o, double y, double r, double px) {
  double best = 0, chord = (o.half_height - std::fabs(y)) / px;
  for (const auto& band : o.bands) best = std::max(best, Cover(std::min({(r - band.first) / px, (band.second - r) / px, chord})));
  return best;
}

// Where the picture's pixels lie on the face.
struct Frame {
  int n;              // pixels a side
  double disc;        // the disc's radius, pixels
  double px;          // mm per pixel
  double centre;      // the disc's centre, pixels from the top left corner
  double reach2;      // beyond this q no pixel touches the disc, mm^2
  double inner2;      // within this q a pixel lies wholly on the disc, mm^2
};

Frame FrameOf(const OpticalTest& t, int size) {
  Frame f;
  f.n = std::clamp(size, MinViewSize, MaxViewSize);
  f.disc = 0.45 * f.n;
  f.px = t.rim / f.disc;
  f.centre = f.n / 2.0;
  double reach = (f.disc + 0.5) * f.px, inner = (f.disc - 0.5) * f.px;
  f.reach2 = reach * reach;
  f.inner2 = inner * inner;
  return f;
}

// Every pixel that touches the disc gets its coverage by the face (and the
// card's openings) times the light `lit(u)` of its landing point's lateral
// offset u from the knife or grating; the rest stay dark.
template <class Light>
void Paint(const OpticalTest& t, const ViewSettings& v, const Frame& f, Light lit, LinearImage& image) {
  const double knife = TestLengthMm(t, v.knife);
  const bool card = v.mask && t.has_radii;
  const bool open = v.kind == ViewKind::Open;
  std::optional<RadialTable> table;
  if (!open) table.emplace(t, v.station);
  const double card_reach = t.opening + f.px;
  const Openings openings = card ? OpeningsOf(t) : Openings{};
  for (int j = 0; j < f.n; j++) {
    double y = (f.centre - j - 0.5) * f.px, y2 = y * y;
    if (y2 >= f.reach2 || (card && std::fabs(y) >= card_reach)) continue;
    // The columns whose pixels can touch the disc.
    double half = std::sqrt(f.reach2 - y2) / f.px;
    int first = std::max(0, static_cast<int>(f.centre - half) - 1);
    int last = std::min(f.n - 1, static_cast<int>(f.centre + half) + 1);
    float* row = &image.pixels[static_cast<std::size_t>(j) * f.n];
    for (int i = first; i <= last; i++) {
      double x = (i + 0.5 - f.centre) * f.px;
      double q = x * x + y2;
      if (q >= f.reach2) continue;
      double cover = 1;
      if (q > f.inner2 || card) {
        double r = std::sqrt(q);
        if (q > f.inner2) cover = Cover(f.disc - r / f.px);
        if (card) cover = std::min(cover, OpeningCover(openings, y, r, f.px));
        if (cover <= 0) continue;
      }
      row[i] = static_cast<float>(open ? cover : cover * lit((*table)(q) * x - knife));
    }
  }
}

}  // namespace

LinearImage RenderView(const OpticalTest& t, const ViewSettings& v) {
  const Frame f = FrameOf(t, v.size);
  LinearImage image(f.n, f.n);
  const double w = v.source_width;
  if (v.kind == ViewKind::Ronchi) {
    const double lpi = v.lpi;
    Paint(t, v, f, [lpi](double u) { return RonchiTransmits(lpi, u) ? 1.0 : 0.0; }, image);
  } else if (v.source == SourceShape::Slit && w > 0) {
    const double per_mm = 1 / w;
    Paint(t, v, f, [per_mm](double u) { return std::clamp(u * per_mm + 0.5, 0.0, 1.0); }, image);
  } else {
    const SourceShape shape = v.source;
    Paint(t, v, f, [shape, w](double u) { return KnifeTransmission(shape, w, u); }, image);
  }
  return image;
}

LinearImage RenderView(const TestDescription& d, const ViewSettings& v, OpticsFault* fault) {
  OpticalTest t;
  OpticsFault f = PrepareOptics(d, v.surface, &t);
  if (f == OpticsFault::None) f = CheckView(t, v);
  if (fault != nullptr) *fault = f;
  if (f != OpticsFault::None) return LinearImage();
  return RenderView(t, v);
}

namespace {

// The linear value at which the 8-bit sRGB code c begins (rounding to the
// nearest code), for c = 1..255, and a coarse index into them.
struct SrgbCodes {
  static constexpr int Cells = 4096;
  float start[257];
  std::uint8_t first[Cells + 1];  // the code of a cell's lowest value

  SrgbCodes() {
    start[0] = -1;
    for (int c = 1; c <= 255; c++) start[c] = static_cast<float>(SrgbToLinear((c - 0.5) / 255.0));
    start[256] = 2;
    int c = 0;
    for (int k = 0; k <= Cells; k++) {
      float l = static_cast<float>(k) / Cells;
      while (c < 255 && l >= start[c + 1]) c++;
      first[k] = static_cast<std::uint8_t>(c);
    }
  }

  std::uint8_t operator()(float l) const {
    if (!(l > 0)) return 0;
    if (l >= 1) return 255;
    int c = first[static_cast<int>(l * Cells)];
    while (l >= start[c + 1]) c++;
    return static_cast<std::uint8_t>(c);
  }
};

}  // namespace

std::vector<std::uint8_t> Srgb8Pixels(const LinearImage& image) {
  static const SrgbCodes codes;
  std::vector<std::uint8_t> out(image.pixels.size());
  for (std::size_t k = 0; k < out.size(); k++) out[k] = codes(image.pixels[k]);
  return out;
}

#include "photos/reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "analysis/mask.h"
#include "photos/null_fit.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
// The light round a ring, q = a + b cos + c sin, with its change across the
// ring's width (d the pixel's radius less the ring's mean radius):
// + d (e + f cos + g sin), so that the cosine term belongs to the ring's
// mean radius however the pixels of its two sides fall on the grid.
constexpr int Terms = 6;
constexpr int RingSums = Terms + 1;  // q times each term, and q^2
constexpr int OpeningSums = 4;   // light, squared second differences, their count, the outline's light
constexpr double RingsPerPixel = 2;  // rings half a pixel wide
constexpr double RimErrorPixels = 0.1;   // the uncertainty of the rim's place beyond its fit's
constexpr double InnerPixels = 3;  // rings closer to the centre than this are left out
constexpr double RimPixels = 2;    // and so are the pixels this close to the rim
constexpr double CardFraction = 0.7;   // a face less lit than this is behind a card
constexpr double ZoneWindowMm = 3;     // the rings' nulls fitted either side of a zone's radius
constexpr int MostStations = 12;       // in one fit of a null
// The balances beyond which the light no longer follows the knife: a ring's
// cosine term reaches the mean light as the edge of the source's image
// reaches the knife (4/pi of it once half the ring is dark); an opening's
// balance reaches 1 once one side is dark.
constexpr double RingSaturated = 0.9;
constexpr double OpeningSaturated = 0.8;
constexpr unsigned char Inside = 0x80;  // marks an opening's fully lit pixels

// The light level that the face's lit pixels reach (a high percentile of
// the open photograph within the disc) and the lit share of the disc.
struct FaceLight {
  double level = 0;
  double lit_fraction = 0;
};

FaceLight face_light(const LinearImage& open, const PixelBox& box, const Disc& d) {
  std::vector<float> v;
  const double r2 = (d.radius - RimPixels) * (d.radius - RimPixels);
  for (int y = 0; y < open.height; y++)
    for (int x = 0; x < open.width; x++) {
      double dx = box.x0 + x - d.cx, dy = box.y0 + y - d.cy;
      if (dx * dx + dy * dy <= r2) v.push_back(open.at(x, y));
    }
  FaceLight f;
  if (v.empty()) return f;
  std::size_t k = v.size() * 9 / 10;
  std::nth_element(v.begin(), v.begin() + k, v.end());
  f.level = v[k];
  std::size_t lit = 0;
  for (float x : v) lit += x > 0.5 * f.level;
  f.lit_fraction = double(lit) / v.size();
  return f;
}

std::string trimmed(const char* s) {
  std::string t = s;
  std::size_t b = t.find_first_not_of(' '), e = t.find_last_not_of(' ');
  if (b == std::string::npos) return "";
  t = t.substr(b, e - b + 1);
  if (t.rfind("Error: ", 0) == 0) t = t.substr(7);
  if (!t.empty()) t[0] = char(std::tolower(static_cast<unsigned char>(t[0])));
  return t;
}

// The inverse of the n x n matrix A (row by row); false when A is
// singular or nearly so.
bool invert(int n, const double* A, double* inverse) {
  double M[Terms][2 * Terms];
  double largest = 0;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      M[i][j] = A[i * n + j];
      M[i][n + j] = i == j;
      largest = std::max(largest, std::fabs(M[i][j]));
    }
  if (!(largest > 0)) return false;
  for (int col = 0; col < n; col++) {
    int pivot = col;
    for (int i = col + 1; i < n; i++)
      if (std::fabs(M[i][col]) > std::fabs(M[pivot][col])) pivot = i;
    if (!(std::fabs(M[pivot][col]) > 1e-12 * largest)) return false;
    if (pivot != col)
      for (int j = 0; j < 2 * n; j++) std::swap(M[pivot][j], M[col][j]);
    double p = M[col][col];
    for (int j = 0; j < 2 * n; j++) M[col][j] /= p;
    for (int i = 0; i < n; i++) {
      if (i == col || M[i][col] == 0) continue;
      double f = M[i][col];
      for (int j = 0; j < 2 * n; j++) M[i][j] -= f * M[col][j];
    }
  }
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) inverse[i * n + j] = M[i][n + j];
  return true;
}

// The terms of a pixel at cosine c, sine s and radius d off its ring's.
inline void ring_terms(double c, double s, double d, double t[Terms]) {
  t[0] = 1, t[1] = c, t[2] = s, t[3] = d, t[4] = d * c, t[5] = d * s;
}

// A curve fitted by weighted least squares through values y_i at offsets
// t_i from a zone's radius, for its value there: two quadratics meeting at
// t = 0, so that the slope may change at the zone's radius (as it does
// where a surface has a turned edge, or is made of pieces joined at the
// zones), or two lines, or one curve when the points lie on one side.
struct LocalCurve {
  std::vector<double> weights;  // the value at 0 is the sum of weights_i y_i
  std::vector<double> fitted;   // the curve at each t_i
  double slope = 0;             // at 0, the mean of the two sides'
  int terms = 0;
};

LocalCurve fit_about_zero(const std::vector<double>& t, const std::vector<double>& w, const std::vector<double>& y) {
  LocalCurve L;
  const std::size_t n = t.size();
  std::size_t below = 0, above = 0;
  for (double x : t) (x < 0 ? below : above)++;
  std::size_t side = std::min(below, above);
  // The terms: 1, t, t^2, t+, t+^2 (t+ = max(t, 0)), as many as the points fix.
  const int terms = side >= 4 ? 5 : side >= 2 ? 3 : n >= 3 ? 3 : n >= 2 ? 2 : n >= 1 ? 1 : 0;
  const bool kink = side >= 2;
  auto basis = [&](double x, double* b) {
    double plus = std::max(x, 0.0);
    b[0] = 1;
    if (kink) b[1] = x, b[2] = plus, b[3] = x * x, b[4] = plus * plus;
    else b[1] = x, b[2] = x * x;
  };
  if (terms == 0) return L;
  double A[Terms * Terms] = {}, inverse[Terms * Terms];
  for (std::size_t i = 0; i < n; i++) {
    double b[5];
    basis(t[i], b);
    for (int a = 0; a < terms; a++)
      for (int e = 0; e < terms; e++) A[a * terms + e] += w[i] * b[a] * b[e];
  }
  if (!invert(terms, A, inverse)) return L;
  L.terms = terms;
  L.weights.resize(n);
  std::vector<double> x(terms, 0);
  for (std::size_t i = 0; i < n; i++) {
    double b[5];
    basis(t[i], b);
    // The value at 0 is the first coefficient: row 0 of the inverse.
    double s = 0;
    for (int a = 0; a < terms; a++) s += inverse[a] * b[a];
    L.weights[i] = w[i] * s;
    for (int a = 0; a < terms; a++)
      for (int e = 0; e < terms; e++) x[a] += inverse[a * terms + e] * w[i] * b[e] * y[i];
  }
  L.slope = terms == 1 ? 0 : kink ? x[1] + x[2] / 2 : x[1];
  L.fitted.resize(n);
  for (std::size_t i = 0; i < n; i++) {
    double b[5];
    basis(t[i], b);
    L.fitted[i] = 0;
    for (int a = 0; a < terms; a++) L.fitted[i] += x[a] * b[a];
  }
  return L;
}

// The factor by which residuals that are correlated from one ring to the
// next understate the error of a weighted mean of them: 1 + 2 sum of their
// autocorrelations over the lags that show one.
double correlation_factor(const std::vector<double>& r) {
  const std::size_t n = r.size();
  if (n < 8) return 1;
  double mean = std::accumulate(r.begin(), r.end(), 0.0) / n, c0 = 0;
  for (double x : r) c0 += (x - mean) * (x - mean);
  if (!(c0 > 0)) return 1;
  double factor = 1;
  for (std::size_t lag = 1; lag < n / 4; lag++) {
    double c = 0;
    for (std::size_t i = 0; i + lag < n; i++) c += (r[i] - mean) * (r[i + lag] - mean);
    double rho = c / c0;
    if (rho <= 0) break;
    factor += 2 * rho * (1 - double(lag) / n);
  }
  return factor;
}

int sign(double x) { return (x > 0) - (x < 0); }

}  // namespace

std::string ZoneStatusText(const ZoneReading& z, const std::vector<double>& positions) {
  char text[160];
  double lo = positions.empty() ? 0 : *std::min_element(positions.begin(), positions.end());
  double hi = positions.empty() ? 0 : *std::max_element(positions.begin(), positions.end());
  switch (z.status) {
    case ZoneStatus::Read: return "";
    case ZoneStatus::IllDetermined:
      std::snprintf(text, sizeof text, "its null is ill-determined (sigma %.3g)", z.sigma);
      return text;
    case ZoneStatus::BelowStations:
      std::snprintf(text, sizeof text, "its null lies below the lowest station (%.10g)", lo);
      return text;
    case ZoneStatus::AboveStations:
      std::snprintf(text, sizeof text, "its null lies above the highest station (%.10g)", hi);
      return text;
    case ZoneStatus::NotFound: break;
  }
  return "its null could not be found: the balance shows no change of sign";
}

bool NullReader::Begin(const TestDescription& test, const LinearImage& open, std::string* error) {
  test_ = test;
  MaskCode code = MaskError(test);
  if (code != MaskValid && code != MaskReadingBeyondRoC) {
    *error = "the test's mirror or mask fails its check: " + trimmed(MaskErrorText(code));
    return false;
  }
  if (!FindDisc(open, &disc_, error)) return false;
  const Disc& d = disc_;
  box_.x0 = std::max(0, int(std::floor(d.cx - d.radius - 2)));
  box_.y0 = std::max(0, int(std::floor(d.cy - d.radius - 2)));
  box_.x1 = std::min(open.width, int(std::ceil(d.cx + d.radius + 3)));
  box_.y1 = std::min(open.height, int(std::ceil(d.cy + d.radius + 3)));
  open_ = LinearImage(box_.width(), box_.height());
  for (int y = 0; y < box_.height(); y++)
    for (int x = 0; x < box_.width(); x++) open_.at(x, y) = open.at(box_.x0 + x, box_.y0 + y);
  unit_per_pixel_ = test.Diam / 2 / d.radius;
  mm_per_unit_ = test.Unit != 0 ? MmPerInch : 1;
  FaceLight light = face_light(open_, box_, d);
  card_ = light.lit_fraction < CardFraction;
  if (card_) return prepare_openings(light.level, error);
  prepare_rings(light.level);
  return true;
}

void NullReader::prepare_rings(double face_level) {
  const Disc& d = disc_;
  rings_.assign(std::size_t(d.radius * RingsPerPixel) + 1, Ring());
  inverse_ = LinearImage(box_.width(), box_.height());
  const double outer = d.radius - RimPixels;
  auto each_pixel = [&](auto&& visit) {
    for (int y = 0; y < box_.height(); y++)
      for (int x = 0; x < box_.width(); x++) {
        double dx = box_.x0 + x - d.cx, dy = box_.y0 + y - d.cy, rho = std::sqrt(dx * dx + dy * dy);
        float o = open_.at(x, y);
        if (rho < InnerPixels || rho > outer || !(o > 0.25 * face_level)) continue;
        visit(x, y, dx, dy, rho);
      }
  };
  each_pixel([&](int x, int y, double, double, double rho) {
    inverse_.at(x, y) = 1 / open_.at(x, y);
    Ring& R = rings_[std::size_t(rho * RingsPerPixel)];
    R.n += 1;
    R.radius += rho;
  });
  for (Ring& R : rings_)
    if (R.n > 0) R.radius /= R.n;
  each_pixel([&](int, int, double dx, double dy, double rho) {
    Ring& R = rings_[std::size_t(rho * RingsPerPixel)];
    double t[Terms];
    ring_terms(dx / rho, dy / rho, rho - R.radius, t);
    for (int a = 0; a < Terms; a++)
      for (int b = 0; b < Terms; b++) R.design[a * Terms + b] += t[a] * t[b];
  });
}

bool NullReader::prepare_openings(double face_level, std::string* error) {
  if (test_.Mtype2 == 0) {
    *error = "the photographs show a mask card, but the test gives its mask by effective radii only: "
             "reading the card's openings needs their inner and outer radii";
    return false;
  }
  const Disc& d = disc_;
  // The openings lie either side of the centre across the knife edge: the
  // long axis of the lit face.
  double mxx = 0, myy = 0, mxy = 0;
  for (int y = 0; y < box_.height(); y++)
    for (int x = 0; x < box_.width(); x++) {
      if (!(open_.at(x, y) > 0.5 * face_level)) continue;
      double dx = box_.x0 + x - d.cx, dy = box_.y0 + y - d.cy;
      if (dx * dx + dy * dy > d.radius * d.radius) continue;
      mxx += dx * dx, myy += dy * dy, mxy += dx * dy;
    }
  knife_angle_ = 0.5 * std::atan2(2 * mxy, mxx - myy);
  const double ca = std::cos(knife_angle_), sa = std::sin(knife_angle_);
  const int zones = ZoneCount(test_);
  openings_.assign(2 * zones, Opening());
  opening_of_.assign(std::size_t(box_.width()) * box_.height(), 0);
  std::vector<std::vector<float>> lights(openings_.size());
  for (int y = 0; y < box_.height(); y++)
    for (int x = 0; x < box_.width(); x++) {
      float o = open_.at(x, y);
      if (!(o > 0.05 * face_level)) continue;
      double dx = box_.x0 + x - d.cx, dy = box_.y0 + y - d.cy;
      double h = std::sqrt(dx * dx + dy * dy) * unit_per_pixel_;
      int zone = 0;
      for (int z = 1; z <= zones && zone == 0; z++)
        if (h >= test_.Mask[z][0] && h < test_.Mask[z][1]) zone = z;
      if (zone == 0) continue;
      int index = 2 * (zone - 1) + (dx * ca + dy * sa > 0);
      opening_of_[std::size_t(y) * box_.width() + x] = static_cast<unsigned char>(1 + index);
      lights[index].push_back(o);
    }
  // Each opening's fully lit level: most of its pixels are fully lit.
  std::vector<double> level(openings_.size(), 0);
  for (std::size_t k = 0; k < lights.size(); k++) {
    if (lights[k].empty()) continue;
    std::size_t at = lights[k].size() * 9 / 10;
    std::nth_element(lights[k].begin(), lights[k].begin() + at, lights[k].end());
    level[k] = lights[k][at];
  }
  inverse_ = LinearImage(box_.width(), box_.height());
  for (int y = 0; y < box_.height(); y++)
    for (int x = 0; x < box_.width(); x++) {
      unsigned char of = opening_of_[std::size_t(y) * box_.width() + x];
      if (of == 0) continue;
      int index = (of & ~Inside) - 1;
      // Counted whole when mostly lit, else not at all: the open light's
      // own level would weigh the pixels by the lens's vignetting too.
      // The pixels not fully lit make the opening's outline.
      double o = open_.at(x, y), coverage = o > 0.5 * level[index] ? 1 : 0;
      bool inside = o > 0.85 * level[index];
      opening_of_[std::size_t(y) * box_.width() + x] =
          coverage == 0 ? 0 : static_cast<unsigned char>((1 + index) | (inside ? Inside : 0));
      if (coverage == 0) continue;
      if (!inside) openings_[index].outline += 1;
      inverse_.at(x, y) = float(coverage / o);
      Opening& op = openings_[index];
      op.coverage += coverage;
      op.weight_square += coverage * coverage / (o * o);
      op.open_light += o;
    }
  for (int z = 1; z <= zones; z++)
    for (int side = 0; side < 2; side++)
      if (!(openings_[2 * (z - 1) + side].open_light > 4 * face_level)) {
        *error = "zone " + std::to_string(z) + ": the open photograph shows no opening of the card " +
                 (side == 0 ? "left" : "right") + " of the centre";
        return false;
      }
  return true;
}

StationSums NullReader::Reduce(const LinearImage& image) const {
  StationSums out;
  const int W = box_.width(), H = box_.height();
  if (image.width != W || image.height != H) return out;
  const Disc& d = disc_;
  if (card_) {
    out.openings.assign(OpeningSums * openings_.size(), 0);
    for (int y = 0; y < H; y++) {
      const unsigned char* of = &opening_of_[std::size_t(y) * W];
      const float* row = &image.pixels[std::size_t(y) * W];
      const float* weight = &inverse_.pixels[std::size_t(y) * W];
      for (int x = 0; x < W; x++) {
        if (of[x] == 0) continue;
        double* sum = &out.openings[OpeningSums * ((of[x] & ~Inside) - 1)];
        double light = double(row[x]) * weight[x];
        sum[0] += light;
        if (!(of[x] & Inside)) sum[3] += light;
        // The pixels' noise from the second differences within the fully
        // lit inside of an opening, where the light varies smoothly.
        if ((of[x] & Inside) && x > 0 && x + 1 < W && of[x - 1] == of[x] && of[x + 1] == of[x]) {
          double second = double(row[x - 1]) - 2.0 * row[x] + row[x + 1];
          sum[1] += second * second;
          sum[2] += 1;
        }
      }
    }
    return out;
  }
  out.rings.assign(RingSums * rings_.size(), 0);
  for (int y = 0; y < H; y++) {
    const float* inv = &inverse_.pixels[std::size_t(y) * W];
    const float* row = &image.pixels[std::size_t(y) * W];
    const double dy = box_.y0 + y - d.cy;
    for (int x = 0; x < W; x++) {
      if (inv[x] == 0) continue;
      double dx = box_.x0 + x - d.cx, rho = std::sqrt(dx * dx + dy * dy);
      double q = double(row[x]) * inv[x];
      std::size_t i = std::size_t(rho * RingsPerPixel);
      double* sum = &out.rings[RingSums * i];
      double c = dx / rho, s = dy / rho, dr = rho - rings_[i].radius;
      sum[0] += q;
      sum[1] += q * c;
      sum[2] += q * s;
      sum[3] += q * dr;
      sum[4] += q * dr * c;
      sum[5] += q * dr * s;
      sum[6] += q * q;
    }
  }
  return out;
}

SeriesReading NullReader::Finish(const std::vector<StationSums>& sums, const std::vector<double>& positions,
                                 double resolution) const {
  // A position read to a resolution is off by up to half of it, evenly.
  const double sigma_z = resolution / std::sqrt(12.0);
  SeriesReading r = card_ ? finish_openings(sums, positions, sigma_z) : finish_rings(sums, positions, sigma_z);
  r.disc = disc_;
  r.card = card_;
  for (ZoneReading& z : r.zones)
    if (z.status == ZoneStatus::Read && z.sigma * mm_per_unit_ > IllDeterminedSigmaMm)
      z.status = ZoneStatus::IllDetermined;
  return r;
}

namespace {

// The station indices in order of position.
std::vector<int> by_position(const std::vector<double>& z) {
  std::vector<int> order(z.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return z[a] < z[b]; });
  return order;
}

ZoneStatus status_of(NullSide side) {
  return side == NullSide::Below ? ZoneStatus::BelowStations
         : side == NullSide::Above ? ZoneStatus::AboveStations
                                   : ZoneStatus::NotFound;
}

}  // namespace

SeriesReading NullReader::finish_rings(const std::vector<StationSums>& sums, const std::vector<double>& z,
                                       double sigma_z) const {
  SeriesReading out;
  const std::size_t stations = sums.size(), nrings = rings_.size();
  const std::vector<int> order = by_position(z);
  // The cosine and sine terms of every ring at every station, and their
  // standard errors.
  struct Term {
    bool ok = false;
    double a = 0, b = 0, c = 0;
    double var_a = 0, var_b = 0, var_c = 0, cov_ab = 0, cov_ac = 0, cov_bc = 0;
  };
  std::vector<Term> terms(nrings * stations);
  double m_cos2 = 0, m_sin2 = 0;  // the terms' direction, angle doubled
  for (std::size_t i = 0; i < nrings; i++) {
    const Ring& R = rings_[i];
    double inv[Terms * Terms];
    if (R.n < 16 || !invert(Terms, R.design, inv)) continue;
    for (std::size_t j = 0; j < stations; j++) {
      if (sums[j].rings.size() != RingSums * nrings) continue;
      const double* s = &sums[j].rings[RingSums * i];
      double x[Terms] = {}, fitted = 0;
      for (int a = 0; a < Terms; a++) {
        for (int b = 0; b < Terms; b++) x[a] += inv[a * Terms + b] * s[b];
        fitted += x[a] * s[a];
      }
      double var = std::max(s[Terms] - fitted, 0.0) / std::max(1.0, R.n - Terms);
      Term& t = terms[i * stations + j];
      t.ok = x[0] > 0;
      t.a = x[0], t.b = x[1], t.c = x[2];
      t.var_a = var * inv[0], t.var_b = var * inv[Terms + 1], t.var_c = var * inv[2 * Terms + 2];
      t.cov_ab = var * inv[1], t.cov_ac = var * inv[2], t.cov_bc = var * inv[Terms + 2];
      if (t.ok) {
        double bn = t.b / t.a, cn = t.c / t.a;
        m_cos2 += bn * bn - cn * cn;
        m_sin2 += 2 * bn * cn;
      }
    }
  }
  const double phi = 0.5 * std::atan2(m_sin2, m_cos2);
  const double cp = std::cos(phi), sp = std::sin(phi);
  out.knife_angle = phi * 180 / Pi;
  // Each ring's null.
  struct RingNull {
    bool found = false;
    NullSide side = NullSide::Unknown;
    double h = 0, z0 = 0, var = 0, slope = 0;
    std::vector<std::pair<int, double>> weights;
    std::vector<std::pair<double, double>> balance;
    std::vector<BalancePoint> points;
  };
  std::vector<RingNull> nulls(nrings);
  for (std::size_t i = 0; i < nrings; i++) {
    std::vector<BalancePoint> points;
    for (int j : order) {
      const Term& t = terms[i * stations + j];
      if (!t.ok) continue;
      double s = cp * t.b + sp * t.c;
      double var_s = cp * cp * t.var_b + sp * sp * t.var_c + 2 * cp * sp * t.cov_bc;
      double cov_sa = cp * t.cov_ab + sp * t.cov_ac;
      double v = s / t.a;
      double var_v = (var_s - 2 * v * cov_sa + v * v * t.var_a) / (t.a * t.a);
      points.push_back(BalancePoint{j, z[j], v, std::sqrt(std::max(var_v, 0.0))});
    }
    if (points.size() < 2) continue;
    NullFit f = FitNull(points, sigma_z, RingSaturated, MostStations, 0);
    RingNull& n = nulls[i];
    n.h = rings_[i].radius * unit_per_pixel_;
    n.found = f.found && f.var_noise > 0;
    n.side = f.side;
    n.z0 = f.z0, n.var = f.var_noise, n.slope = f.slope;
    n.weights = std::move(f.weights);
    for (const BalancePoint& p : points) n.balance.emplace_back(p.z, p.v);
    n.points = std::move(points);
  }
  // The sign the balance's slope has on most rings, for the rings that
  // never change sign.
  int rising = 0;
  for (const RingNull& n : nulls)
    if (n.found) rising += sign(n.slope);
  rising = sign(rising);
  // A ring whose balance stays saturated (all its stations far to one side
  // of its null) lies below or above them as the balance's slope says.
  for (RingNull& n : nulls)
    if (!n.found && n.side == NullSide::Unknown && n.points.size() >= 2)
      n.side = FitNull(n.points, sigma_z, RingSaturated, MostStations, rising).side;
  // Each zone: the rings' nulls within a few millimetres of its radius,
  // fitted against radius and evaluated there.
  const int zones = ZoneCount(test_);
  const double window = ZoneWindowMm / mm_per_unit_;
  for (int zone = 1; zone <= zones; zone++) {
    ZoneReading zr;
    zr.zone = zone;
    zr.radius = EffectiveRadius(test_, zone);
    // The rings whose nulls lie among the stations; the series may cover
    // only a narrow band of the face around the zone.
    const double reach = std::max(window, 4 * unit_per_pixel_), near = 1.5 * unit_per_pixel_;
    std::vector<std::size_t> used;
    int below = 0, above = 0, near_rings = 0, near_found = 0;
    for (std::size_t i = 0; i < nrings; i++) {
      double offset = std::fabs(rings_[i].radius * unit_per_pixel_ - zr.radius);
      if (rings_[i].n < 16 || offset > reach) continue;
      if (nulls[i].found) used.push_back(i);
      if (offset > near) continue;
      near_rings++;
      near_found += nulls[i].found;
      below += nulls[i].side == NullSide::Below;
      above += nulls[i].side == NullSide::Above;
    }
    if (near_found == 0 || used.size() < 2) {
      zr.status = below > above && below * 2 >= near_rings   ? ZoneStatus::BelowStations
                  : above > below && above * 2 >= near_rings ? ZoneStatus::AboveStations
                                                             : ZoneStatus::NotFound;
      out.zones.push_back(zr);
      continue;
    }
    std::vector<double> t, w;
    for (std::size_t i : used) {
      t.push_back(nulls[i].h - zr.radius);
      w.push_back(1 / nulls[i].var);
    }
    std::vector<double> y;
    for (std::size_t i : used) y.push_back(nulls[i].z0);
    LocalCurve curve = fit_about_zero(t, w, y);
    if (curve.terms == 0) {
      out.zones.push_back(zr);
      continue;
    }
    const std::vector<double>& c = curve.weights;
    double reading = 0, var_noise = 0;
    // The scatter of the rings' nulls about the curve, where it exceeds
    // what their noise explains, and its correlation from ring to ring.
    std::vector<double> resid(used.size());
    double chi2 = 0;
    for (std::size_t k = 0; k < used.size(); k++) {
      reading += c[k] * y[k];
      var_noise += c[k] * c[k] * nulls[used[k]].var;
      resid[k] = (y[k] - curve.fitted[k]) * std::sqrt(w[k]);
      chi2 += resid[k] * resid[k];
    }
    int dof = int(used.size()) - curve.terms;
    double scale = dof > 0 ? std::max(1.0, chi2 / dof) : 1;
    var_noise *= scale * correlation_factor(resid);
    // The rim's place is known to a fraction of a pixel: the edge's blur,
    // a JPEG's colour sampled at half the resolution, shift it a little.
    const double rim_error = std::hypot(RimErrorPixels, disc_.rim_rms / std::sqrt(double(disc_.rim_points)));
    const double var_rim = std::pow(curve.slope * zr.radius * rim_error / disc_.radius, 2);
    // The positions' error, common to every ring.
    std::vector<double> dz(stations, 0);
    for (std::size_t k = 0; k < used.size(); k++)
      for (auto [j, h] : nulls[used[k]].weights) dz[j] += c[k] * h;
    double var_pos = 0, largest = 0;
    for (double x : dz) {
      var_pos += x * x;
      largest = std::max(largest, std::fabs(x));
    }
    var_pos *= sigma_z * sigma_z;
    for (double x : dz) zr.stations += std::fabs(x) > 0.02 * largest;
    std::size_t nearest = used[0];
    for (std::size_t i : used)
      if (std::fabs(nulls[i].h - zr.radius) < std::fabs(nulls[nearest].h - zr.radius)) nearest = i;
    zr.balance = nulls[nearest].balance;
    zr.line_null = nulls[nearest].z0;
    zr.line_slope = nulls[nearest].slope;
    zr.reading = reading;
    zr.sigma = std::sqrt(var_noise + var_pos + var_rim);
    zr.status = std::isfinite(reading) && std::isfinite(zr.sigma) ? ZoneStatus::Read : ZoneStatus::NotFound;
    out.zones.push_back(zr);
  }
  return out;
}

SeriesReading NullReader::finish_openings(const std::vector<StationSums>& sums, const std::vector<double>& z,
                                          double sigma_z) const {
  SeriesReading out;
  out.knife_angle = knife_angle_ * 180 / Pi;
  const std::vector<int> order = by_position(z);
  const int zones = ZoneCount(test_);
  for (int zone = 1; zone <= zones; zone++) {
    ZoneReading zr;
    zr.zone = zone;
    zr.radius = EffectiveRadius(test_, zone);
    const Opening &L = openings_[2 * (zone - 1)], &R = openings_[2 * (zone - 1) + 1];
    std::vector<BalancePoint> points, core;
    for (int j : order) {
      if (sums[j].openings.size() != OpeningSums * openings_.size()) continue;
      const double* l = &sums[j].openings[OpeningSums * 2 * (zone - 1)];
      const double* r = l + OpeningSums;
      // Each side's light as a share of its open light; the balance their
      // difference over their sum.
      double ql = l[0] / L.coverage, qr = r[0] / R.coverage;
      if (!(ql + qr > 0)) continue;
      double var_pixel_l = l[2] > 0 ? l[1] / l[2] / 6 : 0, var_pixel_r = r[2] > 0 ? r[1] / r[2] / 6 : 0;
      double var_l = var_pixel_l * L.weight_square / (L.coverage * L.coverage);
      double var_r = var_pixel_r * R.weight_square / (R.coverage * R.coverage);
      double sum = ql + qr, v = (ql - qr) / sum;
      double dv_dl = 2 * qr / (sum * sum), dv_dr = -2 * ql / (sum * sum);
      double sv = std::sqrt(dv_dl * dv_dl * var_l + dv_dr * dv_dr * var_r);
      points.push_back(BalancePoint{j, z[j], v, sv});
      // The same without the outline's pixels.
      double cl = (l[0] - l[3]) / (L.coverage - L.outline), cr = (r[0] - r[3]) / (R.coverage - R.outline);
      if (cl + cr > 0) core.push_back(BalancePoint{j, z[j], (cl - cr) / (cl + cr), sv});
    }
    NullFit f = FitNull(points, sigma_z, OpeningSaturated, MostStations, 0);
    for (const BalancePoint& p : points) zr.balance.emplace_back(p.z, p.v);
    zr.line_null = f.z0;
    zr.line_slope = f.slope;
    if (!f.found) {
      zr.status = status_of(f.side);
      out.zones.push_back(zr);
      continue;
    }
    double var_pos = 0;
    for (auto [j, h] : f.weights) var_pos += h * h;
    var_pos *= sigma_z * sigma_z;
    double scale = f.dof > 0 ? std::max(1.0, f.chi2 / f.dof) : 1;
    // Between two stations alone nothing tells how the balance bends: an
    // allowance of a twentieth of their distance.
    double var_bend = 0;
    if (f.dof <= 0 && f.weights.size() == 2)
      var_bend = std::pow((z[f.weights[1].first] - z[f.weights[0].first]) / 20, 2);
    // Whether the pixels of the openings' outline count is a matter of
    // rounding: half the change they make is the outline's uncertainty.
    NullFit without = FitNull(core, sigma_z, OpeningSaturated, MostStations, 0);
    double var_outline = without.found ? std::pow((f.z0 - without.z0) / 2, 2) : 0;
    zr.reading = f.z0;
    zr.sigma = std::sqrt((f.var_noise + var_pos) * scale + var_bend + var_outline);
    zr.stations = int(f.weights.size());
    zr.status = ZoneStatus::Read;
    out.zones.push_back(zr);
  }
  return out;
}

std::string SeriesProblem(const SeriesReading& r, const std::vector<double>& positions) {
  for (const ZoneReading& z : r.zones)
    if (z.status != ZoneStatus::Read && z.status != ZoneStatus::IllDetermined)
      return "zone " + std::to_string(z.zone) + ": " + ZoneStatusText(z, positions);
  return "";
}

void PutReadings(const SeriesReading& r, int set, TestDescription& d) {
  for (const ZoneReading& z : r.zones) d.KEdata[z.zone][set - 1] = z.reading;
  d.NKE = std::max(d.NKE, set);
}

SeriesResult ReadSeries(const TestDescription& test, const DecodedSeries& series) {
  SeriesResult out;
  auto name = [&](std::size_t k) {
    return k < series.names.size() ? series.names[k] : "photograph " + std::to_string(k + 1);
  };
  if (series.photos.size() != series.positions.size()) {
    out.error = "the series gives " + std::to_string(series.photos.size()) + " photographs but " +
                std::to_string(series.positions.size()) + " positions";
    return out;
  }
  if (series.photos.size() < 2) {
    out.error = "a series needs two stations at least";
    return out;
  }
  const int W = series.open.width, H = series.open.height;
  for (std::size_t k = 0; k < series.photos.size(); k++) {
    const LinearImage& p = series.photos[k];
    if (p.width != W || p.height != H) {
      out.error = name(k) + " is " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                  " pixels, the open photograph " + std::to_string(W) + " x " + std::to_string(H) +
                  ": the photographs of a series are all of one size";
      return out;
    }
  }
  NullReader reader;
  if (!reader.Begin(test, series.open, &out.error)) {
    if (out.error.empty()) out.error = "the open photograph could not be read";
    return out;
  }
  const PixelBox box = reader.Box();
  std::vector<StationSums> sums;
  sums.reserve(series.photos.size());
  LinearImage part(box.width(), box.height());
  for (const LinearImage& p : series.photos) {
    for (int y = 0; y < box.height(); y++)
      std::copy_n(&p.pixels[std::size_t(box.y0 + y) * W + box.x0], box.width(), &part.pixels[std::size_t(y) * box.width()]);
    sums.push_back(reader.Reduce(part));
  }
  out.reading = reader.Finish(sums, series.positions, series.resolution);
  out.error = SeriesProblem(out.reading, series.positions);
  return out;
}

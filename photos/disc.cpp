#include "photos/disc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;


// A rim point and the direction the light falls across it there.
struct Point {
  double x, y;
  double nx, ny;  // unit vector
};

// The light levels of the photograph: the threshold between the face and
// the ground (Otsu's, on a grid of samples) and the typical level of each.
struct Levels {
  double threshold = 0, ground = 0, face = 0;
  double cx = 0, cy = 0;  // the centroid of the lit samples
  double lit_fraction = 0;
  std::vector<Point> lit;  // some of the lit samples, evenly over the frame
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::size_t m = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + m, v.end());
  return v[m];
}

Levels measure_levels(const LinearImage& image) {
  Levels L;
  int step = std::max(1, std::max(image.width, image.height) / 1000);
  std::vector<double> samples;
  for (int y = step / 2; y < image.height; y += step)
    for (int x = step / 2; x < image.width; x += step) samples.push_back(image.at(x, y));
  if (samples.empty()) return L;
  double top = *std::max_element(samples.begin(), samples.end());
  if (!(top > 0)) return L;
  constexpr int Bins = 512;
  std::vector<double> histogram(Bins, 0);
  for (double v : samples) histogram[std::min(Bins - 1, int(v / top * Bins))] += 1;
  // Otsu: the split that maximises the variance between the two classes.
  double total = double(samples.size()), sum_all = 0;
  for (int i = 0; i < Bins; i++) sum_all += i * histogram[i];
  double w0 = 0, sum0 = 0, best = -1;
  int split = Bins / 2;
  for (int i = 0; i < Bins - 1; i++) {
    w0 += histogram[i];
    sum0 += i * histogram[i];
    double w1 = total - w0;
    if (w0 == 0 || w1 == 0) continue;
    double m0 = sum0 / w0, m1 = (sum_all - sum0) / w1;
    double between = w0 * w1 * (m0 - m1) * (m0 - m1);
    if (between > best) {
      best = between;
      split = i;
    }
  }
  L.threshold = (split + 1.0) / Bins * top;
  std::vector<double> ground, face;
  double sx = 0, sy = 0;
  std::size_t k = 0;
  for (int y = step / 2; y < image.height; y += step)
    for (int x = step / 2; x < image.width; x += step, k++) {
      double v = samples[k];
      if (v > L.threshold) {
        face.push_back(v);
        sx += x;
        sy += y;
      } else {
        ground.push_back(v);
      }
    }
  L.ground = median(ground);
  L.face = median(face);
  L.lit_fraction = face.size() / total;
  std::size_t keep_every = std::max<std::size_t>(1, face.size() / 4000), n = 0;
  for (int y = step / 2; y < image.height; y += step)
    for (int x = step / 2; x < image.width; x += step)
      if (image.at(x, y) > L.threshold && n++ % keep_every == 0) L.lit.push_back(Point{double(x), double(y), 0, 0});
  if (!face.empty()) {
    L.cx = sx / face.size();
    L.cy = sy / face.size();
  }
  return L;
}

// A circle through the points by least squares: the algebraic fit
// x^2 + y^2 + Dx + Ey + F = 0 as a start, then Gauss-Newton on the
// distances themselves.
bool fit_circle(const std::vector<Point>& p, Disc* c) {
  if (p.size() < 3) return false;
  double mx = 0, my = 0;
  for (const Point& q : p) mx += q.x, my += q.y;
  mx /= p.size();
  my /= p.size();
  double Suu = 0, Svv = 0, Suv = 0, Suuu = 0, Svvv = 0, Suvv = 0, Svuu = 0;
  for (const Point& q : p) {
    double u = q.x - mx, v = q.y - my;
    Suu += u * u, Svv += v * v, Suv += u * v;
    Suuu += u * u * u, Svvv += v * v * v, Suvv += u * v * v, Svuu += v * u * u;
  }
  double det = Suu * Svv - Suv * Suv;
  if (!(std::fabs(det) > 0)) return false;
  double bu = (Suuu + Suvv) / 2, bv = (Svvv + Svuu) / 2;
  double uc = (bu * Svv - bv * Suv) / det, vc = (bv * Suu - bu * Suv) / det;
  double cx = uc + mx, cy = vc + my;
  double r = std::sqrt(uc * uc + vc * vc + (Suu + Svv) / p.size());
  for (int iteration = 0; iteration < 10; iteration++) {
    // Normal equations of the residuals d_i = |p_i - c| - r.
    double A[3][3] = {}, b[3] = {};
    for (const Point& q : p) {
      double dx = q.x - cx, dy = q.y - cy, d = std::hypot(dx, dy);
      if (!(d > 0)) continue;
      double J[3] = {-dx / d, -dy / d, -1}, res = d - r;
      for (int i = 0; i < 3; i++) {
        b[i] -= J[i] * res;
        for (int j = 0; j < 3; j++) A[i][j] += J[i] * J[j];
      }
    }
    // Cramer's rule on the 3 x 3 system.
    auto det3 = [](double m[3][3]) {
      return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
             m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    double D = det3(A);
    if (!(std::fabs(D) > 0)) break;
    double step[3];
    for (int k = 0; k < 3; k++) {
      double M[3][3];
      for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) M[i][j] = j == k ? b[i] : A[i][j];
      step[k] = det3(M) / D;
    }
    cx += step[0], cy += step[1], r += step[2];
    if (std::fabs(step[0]) + std::fabs(step[1]) + std::fabs(step[2]) < 1e-9) break;
  }
  if (!std::isfinite(cx) || !std::isfinite(cy) || !(r > 0) || !std::isfinite(r)) return false;
  c->cx = cx, c->cy = cy, c->radius = r;
  return true;
}

// Fits the circle in passes, each dropping the points further from the
// last circle than three times the points' robust scatter.
bool robust_circle(std::vector<Point> p, Disc* c) {
  for (int pass = 0; pass < 4; pass++) {
    if (!fit_circle(p, c)) return false;
    std::vector<double> distance(p.size());
    for (std::size_t i = 0; i < p.size(); i++)
      distance[i] = std::fabs(std::hypot(p[i].x - c->cx, p[i].y - c->cy) - c->radius);
    double limit = std::max(3 * 1.4826 * median(distance), 0.25);
    std::vector<Point> kept;
    double sum2 = 0;
    for (std::size_t i = 0; i < p.size(); i++)
      if (distance[i] <= limit) {
        kept.push_back(p[i]);
        sum2 += distance[i] * distance[i];
      }
    c->rim_points = int(kept.size());
    c->rim_rms = kept.empty() ? 0 : std::sqrt(sum2 / kept.size());
    if (kept.size() == p.size()) break;
    p.swap(kept);
  }
  return c->rim_points >= 3;
}

// Whether p lies on the circle c, its light falling outwards across it.
bool on_circle(const Point& p, const Disc& c, double tolerance) {
  double dx = p.x - c.cx, dy = p.y - c.cy, d = std::hypot(dx, dy);
  return d > 0 && std::fabs(d - c.radius) <= tolerance && (dx * p.nx + dy * p.ny) / d >= std::cos(20 * Pi / 180);
}

// The circle through three points; false when they lie on a line.
bool circle_through(const Point& a, const Point& b, const Point& c, Disc* out) {
  double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
  double d = 2 * (bx * cy - by * cx);
  if (!(std::fabs(d) > 1e-9)) return false;
  double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
  out->cx = a.x + ux, out->cy = a.y + uy, out->radius = std::hypot(ux, uy);
  return true;
}

// The points of the circle most of them agree on, found by trying circles
// through triples of them and counting the directions from its centre in
// which points lie on it: the straight edges of a card's openings, where a
// ray leaves the light before the rim, lie on no circle over more than a
// few degrees.  A circle is the rim only if the lit face lies within it.
// The same triples every time, so that a photograph always gives the same
// disc.
std::vector<Point> consensus(const std::vector<Point>& p, const std::vector<Point>& lit, double largest) {
  std::vector<Point> best;
  if (p.size() < 3) return best;
  std::uint32_t seed = 12345;
  auto next = [&seed](std::size_t n) {
    seed = seed * 1664525u + 1013904223u;
    return std::size_t((seed >> 8) % n);
  };
  constexpr int Sectors = 72;
  std::size_t best_count = 0, best_sectors = 0;
  Disc c, chosen;
  for (int trial = 0; trial < 600; trial++) {
    const Point &a = p[next(p.size())], &b = p[next(p.size())], &d = p[next(p.size())];
    if (!circle_through(a, b, d, &c) || c.radius > largest) continue;
    double tolerance = std::max(1.0, 0.005 * c.radius);
    std::size_t outside = 0;
    for (const Point& q : lit) outside += std::hypot(q.x - c.cx, q.y - c.cy) > c.radius + tolerance;
    if (outside > 0.02 * lit.size()) continue;
    std::size_t count = 0;
    bool sector[Sectors] = {};
    for (const Point& q : p)
      if (on_circle(q, c, tolerance)) {
        count++;
        double angle = std::atan2(q.y - c.cy, q.x - c.cx) + Pi;
        sector[std::min(Sectors - 1, int(angle / (2 * Pi) * Sectors))] = true;
      }
    std::size_t sectors = 0;
    for (bool b : sector) sectors += b;
    if (sectors > best_sectors || (sectors == best_sectors && count > best_count))
      best_count = count, best_sectors = sectors, chosen = c;
  }
  if (best_count == 0) return best;
  double tolerance = std::max(1.0, 0.005 * chosen.radius);
  for (const Point& q : p)
    if (on_circle(q, chosen, tolerance)) best.push_back(q);
  return best;
}

// Where a ray leaves the lit face, and how the rim is sought on it.
struct RaySearch {
  double x0, y0;        // the ray's start
  double from, to;      // the stretch of the ray searched
  double inner, outer;  // the levels are taken between these distances either side of the rim
  double max_angle;     // the largest angle between the ray and the rim's normal, radians
  double contrast;      // the smallest step from inside to outside the rim
};

// Narrows [*enter, *leave] to the distances t at which p + t d lies in
// [0, top]; false when no such t is left.
bool clip_to_frame(double p, double d, double top, double* enter, double* leave) {
  if (d == 0) return p >= 0 && p <= top;
  double a = (0 - p) / d, b = (top - p) / d;
  *enter = std::max(*enter, std::min(a, b));
  *leave = std::min(*leave, std::max(a, b));
  return *enter <= *leave;
}

// The distance along the ray (dx, dy) of the rim, sub-pixel, or NaN when
// the ray meets none: the outermost fall of the light through the
// threshold, then the crossing of the level half way between the light
// just inside and just outside it.
double rim_on_ray(const LinearImage& img, const RaySearch& s, double threshold, double dx, double dy, double* nx,
                  double* ny) {
  const double NaN = std::nan("");
  auto at = [&](double t) { return double(Bilinear(img, s.x0 + t * dx, s.y0 + t * dy)); };
  auto inside = [&](double t) { return t >= 0 && s.x0 + t * dx >= 0 && s.y0 + t * dy >= 0 &&
                                       s.x0 + t * dx <= img.width - 1 && s.y0 + t * dy <= img.height - 1; };
  // The stretch of the ray within the frame, [enter, leave]; the search
  // starts at the last whole step from s.to that lies in it.  (Stepping
  // there pixel by pixel costs as many steps as a wild circle is large.)
  double enter = 0, leave = HUGE_VAL;
  if (!clip_to_frame(s.x0, dx, img.width - 1, &enter, &leave) ||
      !clip_to_frame(s.y0, dy, img.height - 1, &enter, &leave) || leave < s.from)
    return NaN;
  double end = s.to;
  if (end - leave > 2) end -= std::floor(end - leave) - 1;
  while (end > s.from && end >= enter && !inside(end)) end -= 1;
  if (end <= s.from || !inside(end)) return NaN;
  // The face reaching the frame at the end of the search: the rim is cut.
  if (end < s.to && at(end) > threshold) return NaN;
  double fall = NaN;
  double previous = at(end);
  for (double t = end - 1; t >= s.from; t -= 1) {
    double v = at(t);
    if (v > threshold && previous <= threshold) {
      fall = t;
      break;
    }
    previous = v;
  }
  if (std::isnan(fall) || !inside(fall - s.outer) || !inside(fall + 1 + s.outer)) return NaN;
  double in = 0, out = 0;
  int n = 0;
  for (double d = s.inner; d <= s.outer; d += 1, n++) {
    in += at(fall - d);
    out += at(fall + 1 + d);
  }
  in /= n;
  out /= n;
  if (in - out < s.contrast) return NaN;  // dark just inside: a card, not the rim
  double half = (in + out) / 2;
  double rim = NaN;
  constexpr double Step = 0.125;
  double a = at(fall - s.inner);
  for (double t = fall - s.inner + Step; t <= fall + 1 + s.inner; t += Step) {
    double b = at(t);
    if (a > half && b <= half) rim = t - Step + Step * (a - half) / (a - b);
    a = b;
  }
  if (std::isnan(rim)) return NaN;
  // The rim's normal, from the light's gradient, lies along the ray.
  double px = s.x0 + rim * dx, py = s.y0 + rim * dy;
  double gx = Bilinear(img, px - 1, py) - Bilinear(img, px + 1, py);
  double gy = Bilinear(img, px, py - 1) - Bilinear(img, px, py + 1);
  double g = std::hypot(gx, gy);
  if (!(g > 0) || (gx * dx + gy * dy) / g < std::cos(s.max_angle)) return NaN;
  *nx = gx / g;
  *ny = gy / g;
  return rim;
}

std::vector<Point> rim_points(const LinearImage& img, const RaySearch& s, double threshold, int rays) {
  std::vector<Point> p;
  for (int i = 0; i < rays; i++) {
    double a = 2 * Pi * (i + 0.5) / rays, dx = std::cos(a), dy = std::sin(a);
    double nx = 0, ny = 0;
    double t = rim_on_ray(img, s, threshold, dx, dy, &nx, &ny);
    if (!std::isnan(t)) p.push_back(Point{s.x0 + t * dx, s.y0 + t * dy, nx, ny});
  }
  return p;
}

}  // namespace

float Bilinear(const LinearImage& image, double x, double y) {
  if (!(x >= 0 && y >= 0 && x <= image.width - 1 && y <= image.height - 1)) return 0;
  int ix = std::min(int(x), image.width - 2), iy = std::min(int(y), image.height - 2);
  if (image.width < 2 || image.height < 2) return image.at(0, 0);
  float fx = float(x - ix), fy = float(y - iy);
  float a = image.at(ix, iy), b = image.at(ix + 1, iy), c = image.at(ix, iy + 1), d = image.at(ix + 1, iy + 1);
  return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

bool FindDisc(const LinearImage& open, Disc* disc, std::string* error) {
  *disc = Disc();
  Levels L = measure_levels(open);
  if (!(L.face > 4 * L.ground + 1e-4) || L.lit_fraction < 1e-3) {
    *error = "no mirror found: no bright disc on a dark ground";
    return false;
  }
  const double size = std::max(open.width, open.height);
  const double edge = std::max(2.0, size / 1000);  // the rim's blur allowed, pixels
  // First from the lit centroid over the whole frame, then from the
  // circle found, near its rim.
  RaySearch s{L.cx, L.cy, 0, 2 * size, edge, 2 * edge, 60 * Pi / 180, (L.face - L.ground) / 3};
  Disc c;
  std::vector<Point> p = consensus(rim_points(open, s, L.threshold, 720), L.lit, size);
  if (p.size() < 12 || !robust_circle(p, &c)) {
    *error = "no mirror found: no round rim around the lit face";
    return false;
  }
  int rays = int(std::clamp(2 * Pi * c.radius, 360.0, 4096.0));
  s = RaySearch{c.cx, c.cy, 0.9 * c.radius, 1.1 * c.radius, edge, 2 * edge, 15 * Pi / 180, s.contrast};
  p = rim_points(open, s, L.threshold, rays);
  // The rim must show over a good part of the circle to fix it, and most
  // of what was found near it must lie on it.
  std::size_t found = p.size();
  if (found < std::max<std::size_t>(24, rays / 20) || !robust_circle(p, &c) || c.rim_points < 0.6 * found ||
      c.rim_rms > std::max(0.5, 0.003 * c.radius)) {
    *error = "no mirror found: too little of a round rim shows";
    return false;
  }
  *disc = c;
  return true;
}

/*
 * Locates the position where a series of balances crosses zero by fitting a weighted straight
 * line. FitNull picks one neighbouring pair that changes sign, fits a line through it, then widens
 * the range first..last a station at a time, refitting after each. The weights in w depend on the
 * line's slope, because an error in position reaches the balance through it, so weigh runs before
 * each fit_line.
 */
#include "photos/null_fit.h"

#include <cmath>

namespace {

// A weighted line v = alpha + beta (z - zbar) through points first..last.
struct Line {
  double zbar = 0, alpha = 0, beta = 0, W = 0, Szz = 0;
  bool ok = false;
  double at(double z) const { return alpha + beta * (z - zbar); }
  double zero() const { return zbar - alpha / beta; }
  // The weight of point (z_j, w_j) in the line's value at z.
  double hat(double zj, double wj, double z) const { return wj / W + wj * (zj - zbar) * (z - zbar) / Szz; }
  // The variance of the line's value at z.
  double variance_at(double z) const { return 1 / W + (z - zbar) * (z - zbar) / Szz; }
};

Line fit_line(const std::vector<BalancePoint>& p, const std::vector<double>& w, int first, int last) {
  Line L;
  for (int j = first; j <= last; j++) {
    L.W += w[j];
    L.zbar += w[j] * p[j].z;
  }
  if (!(L.W > 0)) return L;
  L.zbar /= L.W;
  double Szv = 0;
  for (int j = first; j <= last; j++) {
    double dz = p[j].z - L.zbar;
    L.Szz += w[j] * dz * dz;
    L.alpha += w[j] * p[j].v;
    Szv += w[j] * dz * p[j].v;
  }
  L.alpha /= L.W;
  if (!(L.Szz > 0)) return L;
  L.beta = Szv / L.Szz;
  L.ok = L.beta != 0 && std::isfinite(L.beta);
  return L;
}

int sign(double x) { return (x > 0) - (x < 0); }

}  // namespace

NullFit FitNull(const std::vector<BalancePoint>& p, double sigma_z, double saturated, int most_stations,
                int rising) {
  NullFit f;
  const int n = int(p.size());
  if (n < 2) return f;
  // The steepest change of sign between neighbours.
  int at = -1;
  double steepest = -1;
  for (int j = 0; j + 1 < n; j++) {
    if (sign(p[j].v) * sign(p[j + 1].v) > 0 || (p[j].v == 0 && p[j + 1].v == 0)) continue;
    // The step is counted in its own standard errors, not per unit of z: from 0.3 to -0.3 with
    // errors 0.03 and 0.04 it scores 0.6 / 0.05 = 12. The tiny term prevents a division by zero
    // when both errors are zero.
    double step = std::fabs(p[j + 1].v - p[j].v) / std::sqrt(p[j].sv * p[j].sv + p[j + 1].sv * p[j + 1].sv + 1e-300);
    if (step > steepest) steepest = step, at = j;
  }
  auto linear = [&](int j) { return std::fabs(p[j].v) < saturated; };
  if (at >= 0 && (!linear(at) || !linear(at + 1))) {
    f.side = NullSide::Between;
    return f;
  }
  if (at < 0) {
    double trend = p[n - 1].v - p[0].v;
    int slope = std::fabs(trend) > 2 * std::hypot(p[0].sv, p[n - 1].sv) ? sign(trend) : rising;
    // A falling balance that is still positive at the lowest station reaches zero beyond the
    // highest, so the null is Above; a rising one that is already positive crossed it Below.
    if (slope != 0) f.side = sign(p[0].v) == slope ? NullSide::Below : NullSide::Above;
    return f;
  }
  int first = at, last = at + 1;
  std::vector<double> w(n);
  double beta = (p[last].v - p[first].v) / (p[last].z - p[first].z);
  if (!std::isfinite(beta)) beta = 0;
  auto weigh = [&](double slope) {
    for (int j = 0; j < n; j++) w[j] = 1 / (p[j].sv * p[j].sv + slope * slope * sigma_z * sigma_z + 1e-300);
  };
  weigh(beta);
  Line L = fit_line(p, w, first, last);
  if (!L.ok) return f;
  // Whether point j lies on the line, within three standard errors of its
  // balance, its position and the line itself.
  auto lies_on = [&](int j, int side_sign) {
    if (!linear(j) || (sign(p[j].v) != 0 && sign(p[j].v) != side_sign)) return false;
    double predicted = L.at(p[j].z);
    double variance = 1 / w[j] + L.variance_at(p[j].z);
    return std::fabs(p[j].v - predicted) <= 3 * std::sqrt(variance);
  };
  const int below_sign = sign(p[first].v) != 0 ? sign(p[first].v) : -sign(p[last].v);
  bool grow_down = true, grow_up = true;
  while (last - first + 1 < most_stations) {
    bool can_down = grow_down && first > 0, can_up = grow_up && last + 1 < n;
    if (!can_down && !can_up) break;
    // The station nearer the current null is tried first, a tie going down. A pass that adds no
    // station closes its side for good, so the loop ends.
    bool down = can_down && (!can_up || L.zero() - p[first - 1].z <= p[last + 1].z - L.zero());
    if (down && lies_on(first - 1, below_sign)) {
      first--;
    } else if (!down && lies_on(last + 1, -below_sign)) {
      last++;
    } else {
      (down ? grow_down : grow_up) = false;
      continue;
    }
    weigh(L.beta);
    Line next = fit_line(p, w, first, last);
    if (!next.ok) break;
    L = next;
  }
  // The hat values below combine L with w, so both must come from the same weighting.
  weigh(L.beta);
  L = fit_line(p, w, first, last);
  if (!L.ok) return f;
  f.found = true;
  f.side = NullSide::Between;
  f.z0 = L.zero();
  f.slope = L.beta;
  for (int j = first; j <= last; j++) {
    double h = L.hat(p[j].z, w[j], f.z0);
    f.weights.emplace_back(p[j].station, h);
    f.var_noise += h * h * p[j].sv * p[j].sv / (L.beta * L.beta);
    double r = p[j].v - L.at(p[j].z);
    f.chi2 += w[j] * r * r;
  }
  // Stations less the line's two parameters: first 2 and last 6 make five stations and 3 degrees
  // of freedom.
  f.dof = last - first - 1;
  return f;
}

#include "analysis/conic_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "analysis/conic.h"
#include "analysis/mask.h"
#include "analysis/surface.h"

namespace {

constexpr double NormalQuantile95 = 1.6448536269514722;  // P(Z <= z) = 0.95

// The weighted least-squares line y = c + k g through the points.
struct Line {
  double c = 0, k = 0;
  double var_k = 0;  // the variance of k for unit weights' variance
};

Line FitLine(const double* g, const double* y, const double* w, int n) {
  double sw = 0, sg = 0, sy = 0;
  for (int i = 0; i < n; i++) {
    sw += w[i];
    sg += w[i] * g[i];
    sy += w[i] * y[i];
  }
  double mg = sg / sw, my = sy / sw, sgg = 0, sgy = 0;
  for (int i = 0; i < n; i++) {
    sgg += w[i] * (g[i] - mg) * (g[i] - mg);
    sgy += w[i] * (g[i] - mg) * (y[i] - my);
  }
  Line l;
  if (!(sgg > 0)) return l;
  l.k = sgy / sgg;
  l.c = my - l.k * mg;
  l.var_k = 1 / sgg;
  return l;
}

}  // namespace

ConicFit FitMirrorConic(const TestDescription& d, const Reduction& tables, const FocusChoice& focus,
                        double noise_mm) {
  ConicFit fit;
  int n = ZoneCount(d), sets = std::clamp(d.NKE, 1, MaxSets);
  if (n < 2) return fit;
  double R = LengthMm(d, d.RoC), travel = d.Moving != 0 ? 1 : 2;
  double h[MaxZones], y[MaxZones], w[MaxZones], g[MaxZones];
  for (int z = 1; z <= n; z++) {
    double mean = 0;
    for (int k = 0; k < sets; k++) mean += d.KEdata[z][k];
    h[z - 1] = LengthMm(d, EffectiveRadius(d, z));
    y[z - 1] = LengthMm(d, mean / sets);
    w[z - 1] = 1;  // every zone's mean reading is as uncertain as the others'
  }

  // The readings are nearly linear in K: the normals of a conic meet the
  // axis -K h^2 / 2R beyond the centre, to first order.  Each step fits the
  // line through the slope of the readings in K at the last K.
  double K = 0;
  Line line;
  for (int step = 0; step < 20; step++) {
    double dK = 1e-4;
    bool real = true;
    for (int i = 0; i < n; i++) {
      double at = NormalAberration(h[i], K, R), beside = NormalAberration(h[i], K + dK, R);
      real = real && std::isfinite(at) && std::isfinite(beside);
      g[i] = travel * (beside - at) / dK;
    }
    if (!real) return fit;
    double shifted[MaxZones];
    for (int i = 0; i < n; i++) shifted[i] = y[i] - travel * NormalAberration(h[i], K, R) + g[i] * K;
    line = FitLine(g, shifted, w, n);
    if (!(line.var_k > 0)) return fit;
    double change = line.k - K;
    K = line.k;
    if (std::fabs(change) < 1e-12) break;
  }
  fit.fitted = true;
  fit.K = K;
  fit.central_mm = line.c;
  fit.correction_percent = d.Def != 0 ? 100 * K / d.Def : std::numeric_limits<double>::quiet_NaN();

  double sigma = 0, quantile = 0;
  PooledNoise pooled = PooledReadingNoise(d);
  if (noise_mm > 0) {
    sigma = noise_mm / std::sqrt(static_cast<double>(sets));
    quantile = NormalQuantile95;
  } else if (pooled.nu > 0) {
    sigma = LengthMm(d, pooled.sd) / std::sqrt(static_cast<double>(sets));
    fit.nu = pooled.nu;
  } else if (n > 2) {
    double sq = 0;
    for (int i = 0; i < n; i++) {
      double r = y[i] - line.c - travel * NormalAberration(h[i], K, R);
      sq += w[i] * r * r;
    }
    fit.nu = n - 2;
    sigma = std::sqrt(sq / fit.nu);
  }
  if (fit.nu > 0) quantile = StudentQuantile(fit.nu, 0.90);
  fit.sigma_mm = sigma;
  if (quantile > 0) {
    double half = quantile * sigma * std::sqrt(line.var_k);
    fit.has_interval = true;
    fit.K90 = {K - half, K + half};
  }

  auto r = std::make_unique<Reduction>(tables);
  TestDescription fitted = d;
  fitted.Def = K;
  Figures f;
  fit.residual_wrms = ReduceTest(fitted, *r, focus, &f) ? r->WRMS : std::numeric_limits<double>::quiet_NaN();
  return fit;
}

double FittedReading(const TestDescription& d, const ConicFit& fit, double h_mm) {
  double travel = d.Moving != 0 ? 1 : 2;
  return (fit.central_mm + travel * NormalAberration(h_mm, fit.K, LengthMm(d, d.RoC))) / LengthMm(d, 1.0);
}

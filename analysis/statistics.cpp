/*
 * Estimates reading noise from the scatter of repeated sets and finds two-sided Student's t
 * quantiles. The quantile comes from inverting the closed-form probability by bisection, so no
 * table is needed.
 */
#include "analysis/statistics.h"

#include <algorithm>
#include <cmath>

#include "analysis/mask.h"

PooledNoise PooledReadingNoise(const TestDescription& d) {
  int sets = std::clamp(d.NKE, 1, MaxSets), zones = ZoneCount(d);
  PooledNoise p;
  // A single set shows no scatter, and nu would be 0 in the division below.
  if (sets < 2 || zones < 1) return p;
  double sq = 0;
  for (int z = 1; z <= zones; z++) {
    double mean = 0;
    for (int k = 0; k < sets; k++) mean += d.KEdata[z][k];
    mean /= sets;
    for (int k = 0; k < sets; k++) sq += (d.KEdata[z][k] - mean) * (d.KEdata[z][k] - mean);
  }
  // Each zone spends one degree of freedom on its own mean: 5 zones of 3 sets leave 10.
  p.nu = zones * (sets - 1);
  p.sd = std::sqrt(sq / p.nu);
  return p;
}

namespace {

// P(|T| <= t) for whole nu, by the finite series in theta = atan(t / sqrt(nu))
// (Abramowitz and Stegun 26.7.3 and 26.7.4).
double StudentCentral(int nu, double t) {
  double theta = std::atan(t / std::sqrt(static_cast<double>(nu)));
  double c2 = std::cos(theta) * std::cos(theta), s = std::sin(theta);
  if (nu % 2 == 0) {
    double term = 1, sum = 1;
    for (int k = 2; k <= nu - 2; k += 2) {
      term *= c2 * (k - 1) / k;
      sum += term;
    }
    return s * sum;
  }
  double sum = 0;
  // For nu = 1 the sum stays 0 and the result is 2 theta / pi, so t = 1 gives 0.5.
  if (nu > 1) {
    double term = 1;
    sum = 1;
    for (int k = 3; k <= nu - 2; k += 2) {
      term *= c2 * (k - 1) / k;
      sum += term;
    }
    sum *= s * std::cos(theta);
  }
  return 2 / 3.14159265358979323846 * (theta + sum);
}

}  // namespace

double StudentQuantile(int nu, double p) {
  // Doubling hi brackets the root: for nu = 1 and p = 0.9, t is about 6.31 and hi stops at 8.
  double lo = 0, hi = 1;
  while (StudentCentral(nu, hi) < p) hi *= 2;
  while (hi - lo > 1e-13 * hi) {
    double mid = (lo + hi) / 2;
    (StudentCentral(nu, mid) < p ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

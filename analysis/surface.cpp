#include "analysis/surface.h"

#include <algorithm>
#include <cmath>

#include "analysis/conic.h"
#include "analysis/mask.h"

namespace {

// The surface slope at a zone is X / (distance from the surface point to the
// axis point of its normal).  That distance is about R for any real mirror;
// only a reading near minus the radius of curvature brings it to 0, and it is
// then held at a billionth of R so the reduction stays finite.
double NormalDistance(double d, double R) {
  double least = std::fabs(R) * 1e-9;
  if (std::fabs(d) >= least) return d;
  return d < 0 ? -least : least;
}

}  // namespace

void AverageReadings(const TestDescription& d, Reduction& r) {
  int sets = std::clamp(d.NKE, 1, MaxSets);
  for (int i = 1; i <= ZoneCount(d); i++) {
    r.KE[i] = 0;
    for (int k = 0; k < sets; k++) r.KE[i] += d.KEdata[i][k];
    r.KE[i] /= sets;
  }
}

double Calc_surface(const TestDescription& d, Reduction& r) {
  double Slope[20], deltaZ[20];
  int N = ZoneCount(d);

  r.X[0] = 0;
  deltaZ[0] = 0;
  Slope[0] = 0;
  AverageReadings(d, r);

  for (int i = 1; i <= N; i++) {
    r.X[i] = EffectiveRadius(d, i);
    r.Y[i] = r.KE[i];
    if (d.Unit != 0) {
      r.X[i] *= MmPerInch;
      r.Y[i] *= MmPerInch;
    }
    if (d.Moving == 0) r.Y[i] /= 2;  // a fixed source doubles the knife-edge travel
  }
  double R = d.RoC, D = d.Diam;
  if (d.Unit != 0) {
    R *= MmPerInch;
    D *= MmPerInch;
  }

  // Least-squares fit of the readings, Y = y0 + alfa X^2.
  double Sx2 = 0, Sx4 = 0, nn = 0, Sy = 0, Syx2 = 0;
  for (int i = 1; i <= N; i++) {
    double x = r.X[i], y = r.Y[i];
    Sx2 += x * x;
    Sx4 += (x * x) * (x * x);
    nn += 1;
    Sy += y;
    Syx2 += y * (x * x);
  }
  // The denominator is 0 only with fewer than two distinct zone radii (a test
  // file may hold a single zone); the fit is then the mean reading, a sphere.
  double y0 = 0, alfa = 0;
  double den = Sx2 * Sx2 - nn * Sx4;
  if (den != 0) {
    y0 = (Sx2 * Syx2 - Sy * Sx4) / den;
    alfa = (Sy - y0 * nn) / Sx2;
  } else if (nn > 0) {
    y0 = Sy / nn;
  }
  double SC = -2 * R * alfa;  // conic constant of the fitted conic

  // Trapezoidal integration of the slope deviation from the fitted conic,
  // zone by zone outward; four passes refine the height each slope needs.
  double S0 = 0, deltaZ0 = 0;
  for (int i = 1; i <= N; i++) {
    double h = r.X[i] - r.X[i - 1];
    double deltaZ1 = deltaZ0, S1 = 0;
    for (int k = 1; k <= 4; k++) {
      double Z = conic(r.X[i], SC, R) + deltaZ1;
      S1 = r.X[i] / NormalDistance(r.Y[i] - y0 + R - Z, R) - Dconic(r.X[i], SC, R);
      deltaZ1 = deltaZ0 + (S0 + S1) * h / 2;
    }
    deltaZ[i] = deltaZ1;
    Slope[i] = S1;
    deltaZ0 = deltaZ1;
    S0 = S1;
  }

  // The outermost zone's slope deviation is carried on to the edge.
  r.X[N + 1] = D / 2;
  double h2 = r.X[N + 1] - r.X[N];
  Slope[N + 1] = Slope[N];
  deltaZ[N + 1] = deltaZ[N] + Slope[N] * h2;

  // The profile: fitted conic plus the integral of the slope deviation taken
  // linear between the two zone radii around each point.  The zone index
  // moves on by at most one per point and stops at the edge entry.
  int j = 1;
  for (int i = 0; i <= Npoint; i++) {
    r.Xpoint[i] = (i * D) / (Npoint * 2);
    if (j <= N && r.X[j] < r.Xpoint[i]) j++;
    double h = r.Xpoint[i] - r.X[j - 1];
    double h1 = r.X[j] - r.X[j - 1];
    double curve = h1 != 0 ? (Slope[j] - Slope[j - 1]) * (h * h) / (2 * h1) : 0;
    r.Zpoint[i] = conic(r.Xpoint[i], SC, R) + deltaZ[j - 1] + Slope[j - 1] * h + curve;
  }
  return R;
}

#include "analysis/surface.h"

#include <algorithm>
#include <cmath>

#include "analysis/conic.h"
#include "setup/zones.h"

namespace {

constexpr double MmPerInch = 25.4;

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

void AverageReadings(TestRecord& t) {
  int sets = std::clamp(t.NKE, 1, 4);
  for (int i = 1; i <= ZoneCount(t); i++) {
    t.KE[i] = 0;
    for (int k = 0; k < sets; k++) t.KE[i] += t.KEdata[i][k];
    t.KE[i] /= sets;
  }
}

double Calc_surface(TestRecord& t) {
  double Slope[20], deltaZ[20];
  int N = ZoneCount(t);

  t.X[0] = 0;
  deltaZ[0] = 0;
  Slope[0] = 0;
  Effective(t);
  AverageReadings(t);

  for (int i = 1; i <= N; i++) {
    t.X[i] = t.Mask[i][2];
    t.Y[i] = t.KE[i];
    if (t.Unit != 0) {
      t.X[i] *= MmPerInch;
      t.Y[i] *= MmPerInch;
    }
    if (t.Moving == 0) t.Y[i] /= 2;  // a fixed source doubles the knife-edge travel
  }
  double R = t.RoC, D = t.Diam;
  if (t.Unit != 0) {
    R *= MmPerInch;
    D *= MmPerInch;
  }

  // Least-squares fit of the readings, Y = y0 + alfa X^2.
  double Sx2 = 0, Sx4 = 0, nn = 0, Sy = 0, Syx2 = 0;
  for (int i = 1; i <= N; i++) {
    double x = t.X[i], y = t.Y[i];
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
    double h = t.X[i] - t.X[i - 1];
    double deltaZ1 = deltaZ0, S1 = 0;
    for (int k = 1; k <= 4; k++) {
      double Z = conic(t.X[i], SC, R) + deltaZ1;
      S1 = t.X[i] / NormalDistance(t.Y[i] - y0 + R - Z, R) - Dconic(t.X[i], SC, R);
      deltaZ1 = deltaZ0 + (S0 + S1) * h / 2;
    }
    deltaZ[i] = deltaZ1;
    Slope[i] = S1;
    deltaZ0 = deltaZ1;
    S0 = S1;
  }

  // The outermost zone's slope deviation is carried on to the edge.
  t.X[N + 1] = D / 2;
  double h2 = t.X[N + 1] - t.X[N];
  Slope[N + 1] = Slope[N];
  deltaZ[N + 1] = deltaZ[N] + Slope[N] * h2;

  // The profile: fitted conic plus the integral of the slope deviation taken
  // linear between the two zone radii around each point.  The zone index
  // moves on by at most one per point and stops at the edge entry.
  int j = 1;
  for (int i = 0; i <= Npoint; i++) {
    t.Xpoint[i] = (i * D) / (Npoint * 2);
    if (j <= N && t.X[j] < t.Xpoint[i]) j++;
    double h = t.Xpoint[i] - t.X[j - 1];
    double h1 = t.X[j] - t.X[j - 1];
    double curve = h1 != 0 ? (Slope[j] - Slope[j - 1]) * (h * h) / (2 * h1) : 0;
    t.Zpoint[i] = conic(t.Xpoint[i], SC, R) + deltaZ[j - 1] + Slope[j - 1] * h + curve;
  }
  return R;
}

#include "analysis/surface.h"

#include <algorithm>
#include <cmath>

#include "analysis/conic.h"
#include "analysis/mask.h"

void AverageReadings(const TestDescription& d, Reduction& r) {
  int sets = std::clamp(d.NKE, 1, MaxSets);
  for (int i = 1; i <= ZoneCount(d); i++) {
    r.KE[i] = 0;
    for (int k = 0; k < sets; k++) r.KE[i] += d.KEdata[i][k];
    r.KE[i] /= sets;
  }
}

ReadingFit FitReadings(const Reduction& r, int N) {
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
  ReadingFit fit{0, 0};
  double den = Sx2 * Sx2 - nn * Sx4;
  if (den != 0) {
    fit.y0 = (Sx2 * Syx2 - Sy * Sx4) / den;
    fit.alfa = (Sy - fit.y0 * nn) / Sx2;
  } else if (nn > 0) {
    fit.y0 = Sy / nn;
  }
  return fit;
}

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

// The fitted conic Y = y0 + alfa X^2 of the readings, as the conic constant
// SC of a mirror of radius R.
struct FittedConic {
  double y0;
  double SC;
};

// The slope deviation from the fitted conic at each zone radius X[i], and
// the height deviation it integrates to; [0] the centre, [N+1] the edge.
struct Deviation {
  double Slope[20];
  double deltaZ[20];
};

// Effective radii X and readings Y of the zones in millimetres; a fixed
// source doubles the knife-edge travel, so its readings are halved.
void ZonesInMm(const TestDescription& d, Reduction& r, int N) {
  for (int i = 1; i <= N; i++) {
    r.X[i] = EffectiveRadius(d, i);
    r.Y[i] = r.KE[i];
    if (d.Unit != 0) {
      r.X[i] *= MmPerInch;
      r.Y[i] *= MmPerInch;
    }
    if (d.Moving == 0) r.Y[i] /= 2;
  }
}

// The readings' least-squares fit Y = y0 + alfa X^2 as a conic of radius R.
FittedConic FitConic(const Reduction& r, int N, double R) {
  ReadingFit fit = FitReadings(r, N);
  return {fit.y0, -2 * R * fit.alfa};
}

// Trapezoidal integration of the slope deviation from the fitted conic,
// zone by zone outward; four passes refine the height each slope needs.
void IntegrateSlopes(const Reduction& r, int N, const FittedConic& fit, double R, Deviation& dev) {
  dev.deltaZ[0] = 0;
  dev.Slope[0] = 0;
  double S0 = 0, deltaZ0 = 0;
  for (int i = 1; i <= N; i++) {
    double h = r.X[i] - r.X[i - 1];
    double deltaZ1 = deltaZ0, S1 = 0;
    for (int k = 1; k <= 4; k++) {
      double Z = conic(r.X[i], fit.SC, R) + deltaZ1;
      S1 = r.X[i] / NormalDistance(r.Y[i] - fit.y0 + R - Z, R) - Dconic(r.X[i], fit.SC, R);
      deltaZ1 = deltaZ0 + (S0 + S1) * h / 2;
    }
    dev.deltaZ[i] = deltaZ1;
    dev.Slope[i] = S1;
    deltaZ0 = deltaZ1;
    S0 = S1;
  }
}

// The outermost zone's slope deviation is carried on to the edge, X[N+1].
void CarryToEdge(Reduction& r, int N, double D, Deviation& dev) {
  r.X[N + 1] = D / 2;
  double h2 = r.X[N + 1] - r.X[N];
  dev.Slope[N + 1] = dev.Slope[N];
  dev.deltaZ[N + 1] = dev.deltaZ[N] + dev.Slope[N] * h2;
}

// The profile: fitted conic plus the integral of the slope deviation taken
// linear between the two zone radii around each point.  The zone index
// moves on by at most one per point and stops at the edge entry.
void BuildProfile(Reduction& r, int N, double D, double SC, double R, const Deviation& dev) {
  int j = 1;
  for (int i = 0; i <= Npoint; i++) {
    r.Xpoint[i] = (i * D) / (Npoint * 2);
    if (j <= N && r.X[j] < r.Xpoint[i]) j++;
    double h = r.Xpoint[i] - r.X[j - 1];
    double h1 = r.X[j] - r.X[j - 1];
    double curve = h1 != 0 ? (dev.Slope[j] - dev.Slope[j - 1]) * (h * h) / (2 * h1) : 0;
    r.Zpoint[i] = conic(r.Xpoint[i], SC, R) + dev.deltaZ[j - 1] + dev.Slope[j - 1] * h + curve;
  }
}

}  // namespace

double Calc_surface(const TestDescription& d, Reduction& r) {
  int N = ZoneCount(d);
  r.X[0] = 0;
  AverageReadings(d, r);
  ZonesInMm(d, r, N);
  double R = LengthMm(d, d.RoC), D = LengthMm(d, d.Diam);
  FittedConic fit = FitConic(r, N, R);
  Deviation dev;
  IntegrateSlopes(r, N, fit, R, dev);
  CarryToEdge(r, N, D, dev);
  BuildProfile(r, N, D, fit.SC, R, dev);
  return R;
}

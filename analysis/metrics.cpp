#include "analysis/metrics.h"

#include <cmath>

#include "analysis/conic.h"

double Calc_WRMS(const TestDescription& d, Reduction& r, double R0) {
  double sum0 = 0, sum1 = 0, sum2 = 0;
  for (int i = 1; i <= Npoint; i++) {  // the centre has weight 0
    double ddz = r.Zpoint[i] - conic(r.Xpoint[i], d.Def, R0);
    sum0 += r.Xpoint[i] * (ddz * ddz);
    sum1 += r.Xpoint[i];
    sum2 += r.Xpoint[i] * ddz;
  }
  double A0 = -sum2 / sum1;  // the piston removed
  double sigma2 = sum0 + 2 * A0 * sum2 + A0 * A0 * sum1;
  if (sigma2 < 0) sigma2 = 0;  // rounding, for an error equal at every point
  r.WRMS = 2 * std::sqrt(sigma2 / sum1) / lambda;
  return r.WRMS;
}

double Volume(const TestDescription& d, Reduction& r, double R0) {
  r.dzmin = 1e12;
  r.dzmax = 0;
  for (int i = 0; i <= Npoint; i++) {
    r.dz[i] = r.Zpoint[i] - conic(r.Xpoint[i], d.Def, R0);
    if (r.dz[i] < r.dzmin) r.dzmin = r.dz[i];
  }
  double vol = 0;
  double dx = r.Xpoint[1] - r.Xpoint[0];
  for (int i = 0; i <= Npoint; i++) {
    r.dz[i] = r.dz[i] - r.dzmin;
    if (r.dz[i] > r.dzmax) r.dzmax = r.dz[i];
    vol += r.dz[i] * dx * r.Xpoint[i] * 2 * pi;
  }
  r.WaveRating = r.dzmax / lambda;
  double D = LengthMm(d, d.Diam);
  r.TEmax = 0;
  for (int i = 1; i <= Npoint; i++) {
    double ddz = (r.dz[i] - r.dz[i - 1]) / (r.Xpoint[i] - r.Xpoint[i - 1]);
    r.TE[i] = 2 * D * ddz / lambda;  // in units of lambda f / D
    if (std::fabs(r.TE[i]) > r.TEmax) r.TEmax = std::fabs(r.TE[i]);
  }
  if (r.WaveRating > 0.001)
    r.WaveRating = 1 / r.WaveRating;
  else
    r.WaveRating = 1000;
  if (r.dzmax < 9.9e-05) r.dzmax = 9.9e-05;  // the surface plot scales by it
  return vol;
}

namespace {

// The vertex of the parabola through three points, as an offset; the middle
// point when rounding leaves the three in a line.
double ParabolaVertex(double dR0, double v0, double dR1, double v1, double dR2, double v2) {
  double den = 2 * ((dR2 - dR0) * (v1 - v0) - (dR1 - dR0) * (v2 - v0));
  if (den == 0) return dR1;
  double dRmin = ((dR2 * dR2 - dR0 * dR0) * (v1 - v0) - (dR1 * dR1 - dR0 * dR0) * (v2 - v0)) / den;
  return std::isfinite(dRmin) ? dRmin : dR1;
}

}  // namespace

// Steps of 0.0001 mm from R, doubled until the weighted RMS error rises again,
// then the vertex of the parabola through the three points kept; at most 12
// such moves.  The doubling stops at half the reference radius, far beyond
// any real mirror's best focus; the search then ends at the best point found.
double MinError1(const TestDescription& d, Reduction& r, double R) {
  double R0 = R, dR = 0.0001;
  int iter = 0;
  for (;;) {
    iter += 1;
    double v0 = Calc_WRMS(d, r, R0), dR0 = 0, vmin = v0;
    double v1 = Calc_WRMS(d, r, R0 + dR), dR1 = dR;
    if (!(v1 < v0)) {
      dR = -dR;
      v1 = Calc_WRMS(d, r, R0 + dR);
      dR1 = dR;
      if (!(v1 < v0)) break;  // neither neighbour is better
    }
    double dd = 1, dR2, v2;
    for (;;) {
      dd = 2 * dd;
      dR2 = dd * dR;
      if (std::fabs(dR2) > R0 / 2) return R0 + dR1;
      v2 = Calc_WRMS(d, r, R0 + dR2);
      if (!(v2 < v1)) break;
      dR0 = dR1;
      v0 = v1;
      dR1 = dR2;
      v1 = v2;
    }
    double dRmin = ParabolaVertex(dR0, v0, dR1, v1, dR2, v2);
    double vv = Calc_WRMS(d, r, R0 + dRmin);
    if (v1 < vv) {
      dRmin = dR1;
      vv = v1;
    }
    if (!(vv < vmin)) break;
    R0 = R0 + dRmin;
    if (iter > 11) break;
  }
  return R0;
}

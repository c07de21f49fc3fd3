#include "analysis/metrics.h"

#include <cmath>

#include "analysis/conic.h"
#include "analysis/focus_search.h"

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

// The search of BestFocusSearch with the error of the profile in `r`.
double MinError1(const TestDescription& d, Reduction& r, double R) {
  return BestFocusSearch(R, [&](double R0) { return Calc_WRMS(d, r, R0); });
}

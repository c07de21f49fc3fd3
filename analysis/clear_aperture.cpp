/*
 * Gives the wavefront error over the part of the profile outside a central obstruction. The same
 * weighted RMS routine is what the best-focus search minimises and what is finally reported, so
 * offset, RMS and P-V refer to one reference radius.
 */
#include "analysis/clear_aperture.h"

#include <algorithm>
#include <cmath>

#include "analysis/conic.h"
#include "analysis/diffraction.h"
#include "analysis/focus_search.h"

namespace {

double AnnulusWrms(const TestDescription& d, const Reduction& r, int first, double R0) {
  double sum0 = 0, sum1 = 0, sum2 = 0;
  for (int i = first; i <= Npoint; i++) {
    double ddz = r.Zpoint[i] - conic(r.Xpoint[i], d.Def, R0);
    sum0 += r.Xpoint[i] * (ddz * ddz);
    sum1 += r.Xpoint[i];
    sum2 += r.Xpoint[i] * ddz;
  }
  // Equals the weighted sum of squares about the mean sum2 / sum1, which is how piston drops out;
  // rounding can leave it slightly negative, and sqrt would then give NaN.
  double sigma2 = std::max(0.0, sum0 - sum2 * sum2 / sum1);
  return 2 * std::sqrt(sigma2 / sum1) / lambda;
}

}  // namespace

ClearAperture ClearApertureFigures(const TestDescription& d, const Reduction& r, double R,
                                   const FocusChoice& choice) {
  int first = CoveredPoints(choice.cob) + 1;  // the first point beyond the obstruction
  double R0 = choice.at_best
                  ? BestFocusSearch(R, [&](double at) { return AnnulusWrms(d, r, first, at); })
                  : R + choice.offset;
  ClearAperture c;
  c.offset = R0 - R;
  c.wrms = AnnulusWrms(d, r, first, R0);
  double lo = INFINITY, hi = -INFINITY;
  for (int i = first; i <= Npoint; i++) {
    double e = r.Zpoint[i] - conic(r.Xpoint[i], d.Def, R0);
    lo = std::min(lo, e);
    hi = std::max(hi, e);
  }
  c.pv = 2 * (hi - lo) / lambda;
  return c;
}

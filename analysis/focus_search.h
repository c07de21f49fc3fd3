// The best-focus search: the reference radius near R of least weighted RMS
// error, for any way of evaluating that error.  The reduction and the
// uncertainty's replicates take the same steps in the same order, so that
// both land on the same reference radius.
#pragma once

#include <cmath>

// The vertex of the parabola through three points, as an offset; the middle
// point when rounding leaves the three in a line.
inline double ParabolaVertex(double dR0, double v0, double dR1, double v1, double dR2, double v2) {
  double den = 2 * ((dR2 - dR0) * (v1 - v0) - (dR1 - dR0) * (v2 - v0));
  if (den == 0) return dR1;
  double dRmin = ((dR2 * dR2 - dR0 * dR0) * (v1 - v0) - (dR1 * dR1 - dR0 * dR0) * (v2 - v0)) / den;
  return std::isfinite(dRmin) ? dRmin : dR1;
}

// Steps of 0.0001 mm from R, doubled until the error rises again, then the
// vertex of the parabola through the three points kept; at most 12 such
// moves.  The doubling stops at half the reference radius, far beyond any
// real mirror's best focus; the search then ends at the best point found.
// `wrms(R0)` is the weighted RMS error at reference radius R0 (mm).
template <class Wrms>
double BestFocusSearch(double R, Wrms&& wrms) {
  double R0 = R, dR = 0.0001;
  int iter = 0;
  for (;;) {
    iter += 1;
    double v0 = wrms(R0), dR0 = 0, vmin = v0;
    double v1 = wrms(R0 + dR), dR1 = dR;
    if (!(v1 < v0)) {
      dR = -dR;
      v1 = wrms(R0 + dR);
      dR1 = dR;
      if (!(v1 < v0)) break;  // neither neighbour is better
    }
    double dd = 1, dR2, v2;
    for (;;) {
      dd = 2 * dd;
      dR2 = dd * dR;
      if (std::fabs(dR2) > R0 / 2) return R0 + dR1;
      v2 = wrms(R0 + dR2);
      if (!(v2 < v1)) break;
      dR0 = dR1;
      v0 = v1;
      dR1 = dR2;
      v1 = v2;
    }
    double dRmin = ParabolaVertex(dR0, v0, dR1, v1, dR2, v2);
    double vv = wrms(R0 + dRmin);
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

/*
 * Reduces one test many times with its zone readings shifted, doing the shared work in the
 * constructor. That work averages the sets, fixes the reference radius Rb_ and expands the desired
 * conic about it. FiguresWith then reduces the shifted readings to a profile in the caller's
 * scratch, and FiguresOfProfile finds its focus and figures. After construction the object is only
 * read, so threads can share it if each brings its own Scratch.
 */
#include "analysis/replicates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "analysis/conic.h"
#include "analysis/diffraction.h"
#include "analysis/focus_search.h"
#include "analysis/mask.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"

namespace {

// The series is used within this fraction of the conic's normal distance,
// where its first neglected term is 1e-10 of the sag; the searches that
// reach so far from the test's reference radius are far from the minimum,
// where no comparison turns on such a difference.
constexpr double SeriesReach = 1e-2;

}  // namespace

KeyFigures FiguresOf(const Reduction& r) { return {r.WRMS, PeakToValleyWaves(r), r.Strehl}; }

ReplicateReduction::ReplicateReduction(const TestDescription& d, const Reduction& tables,
                                       const FocusChoice& focus)
    : zones_(ZoneCount(d)), focus_(focus), def_(d.Def), bessel0_(tables.Bessel[0]) {
  auto r = std::make_unique<Reduction>(tables);
  mean_ = d;
  AverageReadings(mean_, *r);
  // With one set, the averaging inside Calc_surface reads column 0 alone and gives back the mean
  // stored there.
  mean_.NKE = 1;
  for (int z = 1; z <= zones_; z++) mean_.KEdata[z][0] = r->KE[z];

  R_ = Calc_surface(mean_, *r);
  std::copy(r->Xpoint, r->Xpoint + Points, x_);
  // Subtracting R_ and adding it back repeats the rounding of ReduceAtBestFocus followed by
  // RefocusTest, which pass the focus on as an offset.
  Rb_ = focus.at_best ? R_ + (MinError1(mean_, *r, R_) - R_) : R_ + focus.offset;

  for (int i = 1; i < Points; i++) weight_sum_ += x_[i];
  series_ = Rb_ > 0;
  double least_det = 1;
  for (int i = 0; i < Points && series_; i++) {
    double c[Terms];
    series_ = ConicSeriesInRadius(x_[i], def_, Rb_, c);
    for (int k = 0; k < Terms && series_; k++) c_[k][i] = c[k];
    // The smallest value over the profile of the conic's square-root term, which shortens the
    // reach of the series where the conic is steepest.
    least_det = std::min(least_det, 1 - ((1 + def_) * x_[i] * x_[i]) / (Rb_ * Rb_));
  }
  // reach_ and the product tables stay zero here; every later path tests series_ first and falls
  // back to conic().
  if (!series_) return;
  reach_ = SeriesReach * Rb_ * std::sqrt(least_det);
  for (int k = 1; k < Terms; k++) {
    double mean = 0;
    for (int i = 1; i < Points; i++) mean += x_[i] * c_[k][i];
    // Taking out the weighted mean removes the piston in advance, so the RMS needs no piston term
    // later. Point 0 is skipped because its weight, its radius, is 0.
    mean /= weight_sum_;
    for (int i = 1; i < Points; i++) centred_[k][i] = c_[k][i] - mean;
  }
  for (int k = 1; k < Terms; k++)
    for (int l = 1; l < Terms; l++) {
      double s = 0;
      for (int i = 1; i < Points; i++) s += x_[i] * centred_[k][i] * centred_[l][i];
      cc_[k][l] = s;
    }
}

double ReplicateReduction::ConicAt(int i, double R0) const {
  double t = R0 - Rb_;
  // The series is summed by Horner's rule in t, the distance from Rb_.
  if (series_ && std::fabs(t) <= reach_)
    return c_[0][i] + t * (c_[1][i] + t * (c_[2][i] + t * (c_[3][i] + t * c_[4][i])));
  return conic(x_[i], def_, R0);
}

// As Calc_WRMS, on the profile z.
double ReplicateReduction::ExactWrms(const double* z, double R0) const {
  double sum0 = 0, sum1 = 0, sum2 = 0;
  for (int i = 1; i < Points; i++) {
    double ddz = z[i] - ConicAt(i, R0);
    sum0 += x_[i] * (ddz * ddz);
    sum1 += x_[i];
    sum2 += x_[i] * ddz;
  }
  double A0 = -sum2 / sum1;
  double sigma2 = sum0 + 2 * A0 * sum2 + A0 * A0 * sum1;
  if (sigma2 < 0) sigma2 = 0;
  return 2 * std::sqrt(sigma2 / sum1) / lambda;
}

ReplicateReduction::Scratch ReplicateReduction::NewScratch() const {
  Scratch s;
  s.test = mean_;
  return s;
}

KeyFigures ReplicateReduction::FiguresWith(const double* change, Scratch& scratch) const {
  // Each zone's column 0 is rewritten from the mean, so nothing carries over from the scratch's
  // previous replicate. Zones count from 1, change from 0.
  for (int z = 1; z <= zones_; z++) scratch.test.KEdata[z][0] = mean_.KEdata[z][0] + change[z - 1];
  Calc_surface(scratch.test, *scratch.reduction);
  return FiguresOfProfile(scratch.reduction->Zpoint);
}

KeyFigures ReplicateReduction::FiguresOfProfile(const double* z) const {

  double R0;
  if (focus_.at_best) {
    // The error about the series' centre: sigma^2(t) is the weighted sum of
    // (a - sum_k t^k c_k)^2 with a and c_k centred, a polynomial in t.
    double aa = 0, ak[Terms] = {};
    // These sums depend on the profile but not on the trial radius, so one pass over the points
    // serves the whole search.
    if (series_) {
      double mean = 0;
      for (int i = 1; i < Points; i++) mean += x_[i] * (z[i] - c_[0][i]);
      mean /= weight_sum_;
      for (int i = 1; i < Points; i++) {
        double a = z[i] - c_[0][i] - mean;
        aa += x_[i] * a * a;
        for (int k = 1; k < Terms; k++) ak[k] += x_[i] * a * centred_[k][i];
      }
    }
    auto wrms = [&](double Rr) {
      double t = Rr - Rb_;
      // The negated comparison sends a NaN radius to the point-by-point path too.
      if (!series_ || !(std::fabs(t) <= reach_)) return ExactWrms(z, Rr);
      double p[Terms] = {1, t, t * t, t * t * t, t * t * t * t};
      double cross = 0, square = 0;
      // Starts at 1 because the constant term c_[0] is already taken off in a.
      for (int k = 1; k < Terms; k++) {
        cross += p[k] * ak[k];
        for (int l = 1; l < Terms; l++) square += p[k] * p[l] * cc_[k][l];
      }
      // Expands the square: for one term it is aa - 2 t ak[1] + t^2 cc_[1][1]. Rounding can take a
      // near-perfect fit just below 0, hence the clamp.
      double sigma2 = aa - 2 * cross + square;
      if (sigma2 < 0) sigma2 = 0;
      return 2 * std::sqrt(sigma2 / weight_sum_) / lambda;
    };
    R0 = R_ + (BestFocusSearch(R_, wrms) - R_);
  } else {
    R0 = R_ + focus_.offset;
  }

  // The figures at R0 as Calc_WRMS, Volume and StrehlEER make them.
  double dz[Points];
  double dzmin = 1e12, dzmax = 0;
  for (int i = 0; i < Points; i++) {
    dz[i] = z[i] - ConicAt(i, R0);
    if (dz[i] < dzmin) dzmin = dz[i];
  }
  for (int i = 0; i < Points; i++) {
    dz[i] = dz[i] - dzmin;
    if (dz[i] > dzmax) dzmax = dz[i];
  }
  KeyFigures f;
  f.wrms = ExactWrms(z, R0);
  double rating = dzmax / lambda;
  // The same cap as in Volume: a dzmax of lambda / 8 gives a rating of 8 and a P-V of 0.25 waves,
  // while anything up to 0.001 lambda gives 1000 and 0.002 waves.
  rating = rating > 0.001 ? 1 / rating : 1000;
  f.pv = 2 / rating;

  int Ncob = CoveredPoints(focus_.cob);
  double ll = 2 * pi / lambda;
  double area = 0, area1 = 0, Ar = 0, Ar1 = 0, Ai1 = 0;
  for (int i = 0; i < Points; i++) {
    area += x_[i];
    Ar += x_[i] * bessel0_;
    // Covered points are left out of the aberrated sums but not of the reference Ar. As each sum
    // is divided by its own area, a flat dz gives a ratio of 1 whatever the obstruction.
    if (i > Ncob) {
      // Reflection doubles the surface error, hence the 2 on top of 2 pi / lambda.
      double phi = 2 * ll * dz[i];
      area1 += x_[i];
      Ar1 += std::cos(phi) * x_[i] * bessel0_;
      Ai1 += std::sin(phi) * x_[i] * bessel0_;
    }
  }
  Ar = Ar / (pi * area);
  Ar1 = Ar1 / (pi * area1);
  Ai1 = Ai1 / (pi * area1);
  f.strehl = (Ar1 * Ar1 + Ai1 * Ai1) / (Ar * Ar);
  return f;
}

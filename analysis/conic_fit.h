// The conic the mirror has: the conic constant whose perfect readings best
// fit the test's mean readings.
#pragma once

#include "analysis/reduce.h"
#include "analysis/statistics.h"
#include "core/record.h"

struct ConicFit {
  bool fitted = false;        // false with fewer than two zones
  double K = 0;               // the best-fit conic constant
  bool has_interval = false;  // false when nothing tells the readings' noise
  Interval K90;               // its 90 % interval
  double correction_percent = 0;  // 100 K / desired K; NaN for a desired sphere
  double residual_wrms = 0;   // weighted RMS wavefront error against the fitted conic, waves
  double central_mm = 0;      // the fit's reading at the centre, mm
  double sigma_mm = 0;        // the uncertainty of each zone's mean reading, mm
  int nu = 0;                 // degrees of freedom of sigma; 0 when it was given
};

// Fits reading = c + travel x NormalAberration(h, K, R) to the zones' mean
// readings by least squares (c and K free; R the test's radius of curvature,
// h the effective radii, travel 2 for a fixed source), each zone weighted
// by the inverse square of its mean reading's uncertainty.  That
// uncertainty is the given reading noise noise_mm / sqrt(sets) when
// noise_mm > 0, else the sets' pooled noise / sqrt(sets), else (one set) the
// scatter of the readings about the fit, with zones - 2 degrees of freedom;
// the interval is K -+ t se(K) with Student's t of those degrees of freedom
// (the normal quantile for a given noise).  The residual RMS is that of
// the test reduced with the fitted conic as the desired one, as `focus`
// asks; `tables` supplies the Bessel table.
ConicFit FitMirrorConic(const TestDescription& d, const Reduction& tables, const FocusChoice& focus,
                        double noise_mm);

// The reading the fitted conic gives at radius h_mm (mm), in the test's
// unit: central_mm + travel x NormalAberration(h, K, R); NaN beyond the
// conic's extent.
double FittedReading(const TestDescription& d, const ConicFit& fit, double h_mm);

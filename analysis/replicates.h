// One test reduced again and again with its mean readings changed, as the
// uncertainty's replicates need it: the work that does not depend on the
// change is done once.
//
// The profile is reduced from the changed readings as ever (it is nearly
// linear in them, but a linear model of it is off by up to 1e-4 of a near
// perfect mirror's RMS error, and the reduction costs little).  The desired
// conic's height at each profile point is a series in the reference radius
// about the test's own, exact to rounding within a thousandth of its normal
// distance; the weighted RMS error is then a polynomial in the reference
// radius, so the best-focus search takes the same steps as the reduction's
// at almost no cost.  The figures agree with a full reduction of the
// changed readings to rounding.
#pragma once

#include <memory>

#include "analysis/reduce.h"
#include "core/record.h"

// The figures an uncertainty is given for.
struct KeyFigures {
  double wrms = 0;    // weighted RMS wavefront error, waves
  double pv = 0;      // P-V wavefront error, waves
  double strehl = 0;  // Strehl ratio
};

// The figures of the reduction `r`.
KeyFigures FiguresOf(const Reduction& r);

class ReplicateReduction {
 public:
  // `d` must pass the mask check and `focus` must leave a positive
  // reference radius; `tables` supplies the Bessel table.
  ReplicateReduction(const TestDescription& d, const Reduction& tables, const FocusChoice& focus);

  int zones() const { return zones_; }

  // What one thread of replicates works in.
  struct Scratch {
    TestDescription test;  // the test with one set, its mean readings
    std::unique_ptr<Reduction> reduction = std::make_unique<Reduction>();
  };
  Scratch NewScratch() const;

  // The figures of the test with zone z's mean reading changed by
  // change[z - 1] (the test's unit), z = 1..zones(), reduced as `focus` asks.
  KeyFigures FiguresWith(const double* change, Scratch& scratch) const;

  // The figures of the profile z (Npoint + 1 heights, mm) at the test's radii.
  KeyFigures FiguresOfProfile(const double* z) const;

 private:
  static constexpr int Points = Npoint + 1;
  static constexpr int Terms = 5;  // the conic's series in the reference radius

  int zones_ = 0;
  FocusChoice focus_;
  double def_ = 0;           // desired conic constant
  double R_ = 0;             // radius of curvature, mm
  double Rb_ = 0;            // the test's reference radius, the series' centre, mm
  double reach_ = 0;         // the series is used within Rb_ +- reach_
  bool series_ = false;      // false: the conic is evaluated point by point
  double bessel0_ = 0;       // the Bessel table's first entry
  double weight_sum_ = 0;    // sum of the weights x[1..Npoint]
  double x_[Points] = {};    // profile radii, mm; the weights of the RMS
  TestDescription mean_;     // the test with one set, its mean readings
  double c_[Terms][Points] = {};      // the desired conic's series at each point
  double centred_[Terms][Points] = {};  // c_[1..4] less their weighted means
  double cc_[Terms][Terms] = {};      // weighted products of centred_

  double ConicAt(int i, double R0) const;
  double ExactWrms(const double* z, double R0) const;
};

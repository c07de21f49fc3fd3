// How far the figures of a test can be trusted, from the scatter of its
// readings: each set reduced alone, and resampled reductions.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/reduce.h"
#include "core/record.h"

// The figures the uncertainty is given for.
struct KeyFigures {
  double wrms = 0;    // weighted RMS wavefront error, waves
  double pv = 0;      // P-V wavefront error, waves
  double strehl = 0;  // Strehl ratio
};

// Mean, sample standard deviation, least and greatest of one figure.
struct Spread {
  double mean = 0, sd = 0, min = 0, max = 0;
};

struct Interval {
  double low = 0, high = 0;
};

struct UncertaintyRequest {
  FocusChoice focus;        // the reduction of the report
  double noise_mm = 0;      // > 0: draws with noise of this standard deviation (mm)
  int draws = 2000;         // resampled reductions
  std::uint64_t seed = 20010604;
};

enum class Resampling {
  None,       // one set and no noise: nothing to draw from
  Bootstrap,  // each zone's readings drawn with replacement from its sets
  Noise,      // normal noise added to every reading
};

struct Uncertainty {
  int sets = 0;                   // sets of readings of the test
  KeyFigures all;                 // all sets, as the report reduces them
  std::vector<KeyFigures> per_set;  // each set alone; empty for one set
  Spread wrms, pv, strehl;        // across per_set, when it has two or more
  Resampling resampling = Resampling::None;
  int draws = 0;                  // resampled reductions made
  double noise_mm = 0;            // the noise of noise draws, mm
  std::uint64_t seed = 0;         // the seed of the draws
  Interval wrms90, pv90, strehl90;  // central 90 % of the draws
};

// The uncertainty of the test `test`, which must pass the mask check;
// `tables` supplies the Bessel table.  Each set is reduced alone.  A
// bootstrap draw takes, for each zone, as many readings as the test has sets,
// each one of that zone's readings chosen at random (with replacement), and
// reduces their mean; a noise draw adds to every reading a normal deviate of
// noise_mm (converted to the test's unit).  The 90 % interval runs from the
// (draws * 5 / 100 + 1)-th to the (draws * 95 / 100)-th smallest value.  The
// draws come from a 64-bit Mersenne twister with the request's seed, turned
// into indices and deviates by this code alone, so a request gives the same
// figures on every platform.
Uncertainty EstimateUncertainty(const TestDescription& test, const Reduction& tables,
                                const UncertaintyRequest& request);

// The figures of the reduction `r`.
KeyFigures FiguresOf(const Reduction& r);

// Makes `d` a test of one set of readings: its set `k` (0-based).
void KeepOneSet(TestDescription& d, int k);

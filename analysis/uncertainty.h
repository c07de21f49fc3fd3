// How far the figures of a test can be trusted, from the scatter of its
// readings: each set reduced alone, and an interval from replicates of the
// whole reduction with noise on the mean readings.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/reduce.h"
#include "analysis/replicates.h"
#include "analysis/statistics.h"
#include "core/record.h"

// Mean, sample standard deviation, least and greatest of one figure.
struct Spread {
  double mean = 0, sd = 0, min = 0, max = 0;
};

struct UncertaintyRequest {
  FocusChoice focus;        // the reduction of the report
  double noise_mm = 0;      // > 0: the reading noise, standard deviation in mm
  int draws = 2000;         // replicates
  std::uint64_t seed = 20010604;
  int threads = 0;          // 0: as many as the machine runs at once
};

// Where the reading noise of the replicates comes from.
enum class NoiseSource {
  None,    // one set and no noise given: nothing to draw from
  Pooled,  // the scatter of the sets about their zone means
  Given,   // the request's noise_mm
};

struct Uncertainty {
  int sets = 0;                     // sets of readings of the test
  KeyFigures all;                   // all sets, as the report reduces them
  std::vector<KeyFigures> per_set;  // each set alone; empty for one set
  Spread wrms, pv, strehl;          // across per_set, when it has two or more
  NoiseSource noise = NoiseSource::None;
  double pooled_sd_mm = 0;          // s, with two sets or more, mm
  int degrees_of_freedom = 0;       // of s: zones x (sets - 1); 0 with one set
  double noise_mm = 0;              // the given noise, mm (NoiseSource::Given)
  int draws = 0;                    // replicates made
  std::uint64_t seed = 0;           // the seed of the draws
  Interval wrms90, pv90, strehl90;  // the 90 % intervals
};

// The uncertainty of the test `test`, which must pass the mask check and
// reduce as `request.focus` asks; `tables` supplies the Bessel table.
//
// The reading noise is estimated from the sets' scatter about their zone
// means, pooled over the zones: s^2 = sum (reading - zone mean)^2 / nu with
// nu = zones x (sets - 1) (or given).  Each replicate draws its own noise,
// sigma^2 = nu s^2 / chi^2(nu) (or the given one), adds a normal deviate of
// sigma / sqrt(sets) to every zone's mean reading and reduces the test
// again, best focus included.  Noise adds in quadrature, so the intervals
// are formed on u = RMS^2, u = P-V^2 and v = -ln Strehl, where the
// replicates' mean lies above the measured value by about as much as the
// measured value lies above the noise-free one: with that bias b, the
// interval is [q05 - 2b, q95 - 2b] of the replicates, held at 0 or above,
// and back to RMS = sqrt(u), Strehl = exp(-v).  On simulated repeat tests
// with 2 to 4 sets it holds the noise-free figures 85 to 95 % of the time.
//
// q05 and q95 are the (draws * 5 / 100 + 1)-th and (draws * 95 / 100)-th
// smallest replicates.  The draws come from a 64-bit Mersenne twister with
// the request's seed, turned into deviates by this code alone and drawn
// before the replicates are shared out among the threads, so a request
// gives the same figures on every platform and with any number of threads.
Uncertainty EstimateUncertainty(const TestDescription& test, const Reduction& tables,
                                const UncertaintyRequest& request);

// Makes `d` a test of one set of readings: its set `k` (0-based).
void KeepOneSet(TestDescription& d, int k);

// Alt+C: the readings against the desired conic and the conic the mirror
// has, each zone with its tolerance band.
#pragma once

#include "analysis/tolerance.h"
#include "core/record.h"

// What the screen is drawn for beside the test.
struct ConicChoice {
  double tolerance_pv = ClassicTolerancePV;  // the criterion of the bands, P-V waves
  double noise_mm = 0;  // > 0: the reading noise the best fit's interval takes, mm
};

// Reduces the test `d` into `r` at the best focus and draws the screen;
// then waits for a key that leaves it (s.nav.next set).  `d` must pass the
// mask check.
void Conic_analysis(const TestDescription& d, Reduction& r, ScreenState& s, const ConicChoice& c);

// The Foucault reduction: readings to surface profile.
#pragma once

#include "core/record.h"

// KE[z]: the mean of zone z's readings over the sets in use.
void AverageReadings(const TestDescription& d, Reduction& r);

// Reduces the readings to the surface profile Xpoint, Zpoint (and X, Y, KE
// on the way).  Returns the radius of curvature in millimetres.
double Calc_surface(const TestDescription& d, Reduction& r);

// The least-squares fit Y = y0 + alfa X^2 of the mean readings Y (mm) at the
// effective radii X (mm) of zones 1..N, as the reduction makes it.
struct ReadingFit {
  double y0;    // the reading at the centre, mm
  double alfa;  // mm per mm^2
};
ReadingFit FitReadings(const Reduction& r, int N);

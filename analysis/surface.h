// The Foucault reduction: readings to surface profile.
#pragma once

#include "core/record.h"

// KE[z]: the mean of zone z's readings over the sets in use.
void AverageReadings(const TestDescription& d, Reduction& r);

// Reduces the readings to the surface profile Xpoint, Zpoint (and X, Y, KE
// on the way).  Returns the radius of curvature in millimetres.
double Calc_surface(const TestDescription& d, Reduction& r);

// The Foucault reduction: readings to surface profile.
#pragma once

#include "app/record.h"

void AverageReadings(TestRecord& t);

// Returns the radius of curvature in millimetres.
double Calc_surface(TestRecord& t);

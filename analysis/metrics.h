// Error metrics against the desired conic, and the best-focus search.
#pragma once

#include "core/record.h"

// The weighted RMS wavefront error (waves) of the profile against the
// desired conic of radius R0 (mm), piston removed; also kept in WRMS.
double Calc_WRMS(const TestDescription& d, Reduction& r, double R0);

// The surface error dz against the desired conic of radius R0, shifted to a
// minimum of 0, with its peak-to-valley, wave rating and transverse error.
// Returns the volume of glass above the lowest point (mm^3).
double Volume(const TestDescription& d, Reduction& r, double R0);

// The reference radius near R (mm) of least weighted RMS error.
double MinError1(const TestDescription& d, Reduction& r, double R);

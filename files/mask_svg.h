// The Couder mask as an SVG drawing for printing at true size.
#pragma once

#include <string>

#include "core/record.h"

// The drawing of the mask of test t (inner and outer radii in Mask[z][0..1],
// zones 1..Nmask) with openings of half-height `opening`: width and height
// in the test's unit (mm or in) and one drawing unit to one such unit, so
// that it prints at 1:1.  It holds the mirror's outline, a pair of openings
// per zone left and right of the centre, bounded by the zone's radii and by
// the chords at +-opening, each zone's number and radii beside it, a scale
// bar of 100 mm (4 in), the mirror's data, `rule` (how the zone count was
// chosen) and `date`.
std::string MaskSvg(const TestDescription& t, double opening, const std::string& rule,
                    const std::string& date);

// The length of the scale bar in unit Unit (1 inches, 0 millimetres).
double ScaleBarLength(int Unit);

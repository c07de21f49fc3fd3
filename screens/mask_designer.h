// Alt+M: the mask designer.  Diameter, radius of curvature, zone count,
// first inner radius and unit of a Couder mask of equal-area zones, the
// zones' radii and the readings a perfect mirror of the test's desired
// conic gives through them; Enter on the last row puts the mirror and the
// zones into the test in hand, so that no radius is typed by hand.
#pragma once

#include "core/record.h"

// Shows the designer until a key leads away from it (s.nav.next set); the
// test changes only when its zones are put in (then s.nav.next is the
// setup panel).
void MaskDesigner(TestDescription& d, ScreenState& s);

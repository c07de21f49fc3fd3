// The four analysis screens: each reduces the test `d` into `r` on entry
// and returns on a key that leaves the screen, with s.nav.next set.
#pragma once

#include "core/record.h"

void Surface_analysis(const TestDescription& d, Reduction& r, ScreenState& s);     // F4
void Transverse_analysis(const TestDescription& d, Reduction& r, ScreenState& s);  // F5
void Spot_analysis(const TestDescription& d, Reduction& r, ScreenState& s);        // F6
void Spot_v(const TestDescription& d, Reduction& r, ScreenState& s);               // F7

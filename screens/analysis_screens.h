// The four analysis screens.
#pragma once

#include "core/record.h"

void Surface_analysis(TestRecord& t);     // F4
void Transverse_analysis(TestRecord& t);  // F5
void Spot_analysis(TestRecord& t);        // F6
void Spot_v(TestRecord& t);               // F7

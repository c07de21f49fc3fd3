// The read-only summary of the setup that the readings panel and the
// analysis screens show at the top.
#pragma once

#include "core/record.h"

// Six rows, 12 pixels apart, the first row's value box at y top + 20: each
// label in white at x 210, its value in a box at x 370.  Draws with left
// and top justification in force.
void DrawSetupSummary(const TestRecord& t, int top);

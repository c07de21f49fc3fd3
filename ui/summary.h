// The read-only summary of the setup that the readings panel and the
// analysis screens show at the top.
#pragma once

#include "core/record.h"

// Six rows of the test d, numbers with Nprec digits, 12 pixels apart, the
// first row's value box at y top + 20: each label in white at x 210, its
// value in a box at x 370.  Draws with left and top justification in force.
void DrawSetupSummary(const TestDescription& d, int Nprec, int top);

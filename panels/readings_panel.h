// The knife-edge readings panel (F3).
#pragma once

#include "core/record.h"

// Runs the panel on the test `d` and averages its readings into `r`.
// Returns on a key that leaves the screen, with s.nav.next set.
void KEPanel(TestDescription& d, Reduction& r, ScreenState& s);

// Draws the readings table at origin (u1, v1) and builds its cell boxes.
void MakeReadings(TestDescription& d, ScreenState& s, int u1, int v1);

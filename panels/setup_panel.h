// The setup panel (F2): the mirror, the units, the light source and the mask.
#pragma once

#include "analysis/mask.h"
#include "core/record.h"

// Runs the panel on the test `d`, with the message of the mask error
// Merror unless it is MaskValid.
// Returns on a key that leaves the screen, with s.nav.next set.
void SetupPanel(TestDescription& d, ScreenState& s, MaskCode Merror);

// Draws the zone table at origin (u1, v) and builds its cell boxes.
void MakeZones(TestDescription& d, ScreenState& s, int u1, int v);

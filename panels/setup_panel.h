// The setup panel (F2): the mirror, the units, the light source and the mask.
#pragma once

#include "core/record.h"

// Runs the panel; Merror 1..6 shows that mask error.  Returns on Esc
// (special 7) or a function key (function > 0).
void SetupPanel(TestRecord& t, int Merror);

// Draws the zone table at origin (u1, v) and builds its cell boxes.
void MakeZones(TestRecord& t, int u1, int v);

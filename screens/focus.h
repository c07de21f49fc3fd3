// The focus dialogue of the analysis screens: the offset of the reference
// radius from the radius of curvature, and on F6 and F7 the central
// obstruction, edited below the results panel.
#pragma once

#include "core/record.h"

// Texts of the prompt line.
constexpr const char* OffsetPrompt =
    " Type in a new offset or use the up and down arrow keys, then press <enter> ";
constexpr const char* ObstructionPrompt =
    " Type in a new central obstruction in percent, then press <enter> ";
constexpr const char* RadiusRefused =
    " Error: This offset makes the reference radius zero or negative ";

// Step of one Up or Down press (mm): 0.001 mm per whole metre of the radius
// of curvature R (mm), at least 0.001 mm.
double offset_step(double R);

using OffsetPlot = void (*)(const TestDescription&, Reduction&, ScreenState&, double R0, double D);
using SpotPlot = void (*)(const TestDescription&, Reduction&, ScreenState&, double R0, double D,
                          double cob);

// F4 and F5: reduction and best focus on entry, then the offset field until
// a key leaves the screen (s.nav.next then says where to).  `id` is the
// screen's.
void offset_screen(const TestDescription& d, Reduction& r, ScreenState& s, ScreenId id,
                   OffsetPlot plot);

// F6 and F7: the same with the obstruction field beside it, Left and Right
// switching between the two.
void obstruction_screen(const TestDescription& d, Reduction& r, ScreenState& s, ScreenId id,
                        SpotPlot plot);

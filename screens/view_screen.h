// Alt+V: the simulated views of the test in hand, what the knife edge or a
// Ronchi grating shows at a station, for the measured surface or the
// desired conic, drawn in greys beside the station, the knife and the
// zones' nulls.
#pragma once

#include "core/record.h"

// The picture's place on the screen: its top left corner and its side.
constexpr int ViewPictureX = 24, ViewPictureY = 24, ViewPictureSize = 384;

// Shows the screen until a key leads away from it (s.nav.next set).
void ViewScreen(const TestDescription& d, ScreenState& s);


// Start-up and the screen loop.
#pragma once

#include "core/record.h"

// Sets the start values, reads the Bessel table, shows the intro screen and
// runs the screens until the user leaves with Esc.
void RunVelmar(TestRecord& t);

void Intro();

// Start-up and the screen loop.
#pragma once

#include "core/session.h"

// Sets the start values, reads the Bessel table, shows the intro screen and
// runs the screens of the table (app/screens.h) until the user leaves with
// Esc.  With `test`, a test file of the current directory, that test is
// opened after the intro as if it had been chosen in the load panel.
void RunVelmar(Session& s, const char* test = nullptr);

// The welcome box, until a key.
void Intro(Navigation& nav);

// Start-up and the screen loop.
#pragma once

#include "core/session.h"

// Whether the start offers the recovery copies of the folder's tests
// (files/recovery_offer.h), or leaves that to a page that lists them.
enum class StartOffer { RecoveryCopies, None };

// Sets the start values, reads the Bessel table, shows the intro screen,
// offers the recovery copies and runs the screens of the table
// (app/screens.h) until the user leaves with Esc.  With `test`, a test
// file of the current directory, that test is opened after the intro as if
// it had been chosen in the load panel.
void RunVelmar(Session& s, const char* test = nullptr, StartOffer offer = StartOffer::RecoveryCopies);

// The welcome box, until a key.
void Intro(Navigation& nav);

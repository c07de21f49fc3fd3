// Reading the user's keys on a screen: every key of the program passes
// through read_key.
#pragma once

#include "core/screen.h"
#include "ui/box.h"

// Waits for one key.  F12 is not returned: it shows the help page of
// nav.shown (ui/help.h), and the wait goes on after it, with the screen as
// it was left.
Key read_key(Navigation& nav);

// The message S (ui/box.h Message) on a blanked line yloc, then one whole
// key that only acknowledges it: the key leads nowhere.
void PressAnyKey(Navigation& nav, MessageStyle style, const char* S, int yloc);

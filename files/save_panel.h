// The save step: keeps a changed test when the user leaves it.
#pragma once

#include "core/record.h"

// Saves the test d, named s.Fname, when it has been changed, before another
// is loaded or the program ends; Save As renames it.  A test left unsaved
// (Do not save, Esc, an end asked for while the panel waits) is kept as a
// recovery copy.  The panel's keys lead to no screen.
void SaveFile(const TestDescription& d, ScreenState& s);

// The save step as the window closes: the same, except that a write that
// fails leaves a recovery copy instead of offering the panel again.
void SaveBeforeClosing(const TestDescription& d, ScreenState& s);

// The save step: keeps a changed test when the user leaves it.
#pragma once

#include "core/record.h"

// Saves a changed test before another is loaded or the program ends.  A
// test left unsaved (Do not save, Esc, an end asked for while the panel
// waits) is kept as a recovery copy.
void SaveFile(TestRecord& t);

// The save step as the window closes: the same, except that a write that
// fails leaves a recovery copy instead of offering the panel again.
void SaveBeforeClosing(TestRecord& t);

// The keys that the mouse stands for on the screen now shown: a click on an
// entry of the key menu is that entry's key, and on the analysis screens a
// notch of the wheel is Up (away from the user) or Down, which step the
// focus offset.  Anything else is no key.
#pragma once

#include "core/screen.h"
#include "platform/window.h"

KeyBytes ClickKey(const Navigation& nav, int x, int y);
KeyBytes WheelKey(const Navigation& nav, int direction);

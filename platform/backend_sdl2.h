// The window backend: a real window through SDL2.
#pragma once

#include "platform/keyboard.h"

// Opens the 640 x 480 window at the largest integer scale that fits the
// desktop.  Returns null when no display is available.
const Backend* sdl2_open();
void sdl2_close();

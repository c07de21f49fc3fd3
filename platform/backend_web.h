// The browser backend: the framebuffer on the page's canvas, the keyboard as
// the DOS byte stream.
#pragma once

#include "platform/keyboard.h"

// Starts listening to the page's key events.
const Backend* web_open();

// Lets the page ask the user before it is closed or reloaded while *unsaved
// is non-zero: the program's mark of a test changed since its file.
void web_guard_unsaved(const int* unsaved);

// Tells the page that the program has ended: keys go back to the browser.
void web_close();

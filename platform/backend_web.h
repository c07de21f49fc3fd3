// The browser backend: the framebuffer on the page's canvas, the keyboard as
// the DOS byte stream.
#pragma once

#include "platform/keyboard.h"

// Starts listening to the page's key events.
const Backend* web_open();

// Tells the page that the program has ended: keys go back to the browser.
void web_close();

// The field editors: a number or a short text edited inside a box.
//
// Both return the key that ended the edit: Enter, an arrow key, or a key
// that leaves the screen (Esc, a function key, the key of a screen in
// `nav`).  F12 shows the help of nav.shown and the edit goes on.
#pragma once

#include "core/record.h"

// Edits *x in box B and shows the final value, N significant digits, in B1.
// A text that does not begin with a finite number cannot be left.
Key Input_double(Navigation& nav, box B1, box B, double* x, int N);

// Edits the text S in place in box B, at most N characters.
Key Input_string(Navigation& nav, box B, char* S, int N);

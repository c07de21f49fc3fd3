// The field editors: a number or a short text edited inside a box.
//
// Both return when Enter, Esc, an arrow key or a function key ends the edit,
// and leave that key's codes in the record's motion, special and function.
#pragma once

#include "core/record.h"

// Edits *x in box B and shows the final value, N significant digits, in B1.
// A text that does not begin with a finite number cannot be left.
void Input_double(TestRecord& t, box B1, box B, double* x, int N);

// Edits the text S in place in box B, at most N characters.
void Input_string(TestRecord& t, box B, char* S, int N);

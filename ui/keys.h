// The keyboard decoder: every key of the program passes through `key`.
#pragma once

// Motion codes.
constexpr int MotHome = 1, MotUp = 2, MotPgUp = 3, MotLeft = 4, MotRight = 5,
              MotEnd = 6, MotDown = 7, MotPgDn = 8, MotCtrlHome = 9,
              MotCtrlPgUp = 10, MotCtrlLeft = 11, MotCtrlRight = 12,
              MotCtrlEnd = 13, MotCtrlPgDn = 14;
// Special codes.
constexpr int SpIns = 1, SpDel = 2, SpShiftTab = 3, SpSpace = 4, SpEnter = 5,
              SpBackspace = 6, SpEsc = 7, SpTab = 8;

// Waits for one key and sorts it: *m motion code, *s special code, *f
// function-key number (1..40), *esc 1 for an extended key.  At most one of
// the three codes is non-zero.  Returns the character or the scan code.
// F12 is not returned: it shows the help page of the screen (ui/help.h),
// and the wait goes on after it.
unsigned char key(int* m, int* s, int* f, int* esc);

#include "ui/keys.h"

#include "platform/keyboard.h"
#include "platform/pc_keys.h"
#include "ui/help.h"

namespace {

int motion_of(int code) {
  switch (code) {
    case scan::Home: return MotHome;
    case scan::Up: return MotUp;
    case scan::PgUp: return MotPgUp;
    case scan::Left: return MotLeft;
    case scan::Right: return MotRight;
    case scan::End: return MotEnd;
    case scan::Down: return MotDown;
    case scan::PgDn: return MotPgDn;
    case scan::CtrlHome: return MotCtrlHome;
    case scan::CtrlPgUp: return MotCtrlPgUp;
    case scan::CtrlLeft: return MotCtrlLeft;
    case scan::CtrlRight: return MotCtrlRight;
    case scan::CtrlEnd: return MotCtrlEnd;
    case scan::CtrlPgDn: return MotCtrlPgDn;
  }
  return 0;
}

int extended_special_of(int code) {
  switch (code) {
    case scan::Ins: return SpIns;
    case scan::Del: return SpDel;
    case scan::ShiftTab: return SpShiftTab;
  }
  return 0;
}

// F1..F10 are functions 1..10 and the two codes after them 11 and 12;
// Shift, Ctrl and Alt with F1..F10 are 11..40.
int function_of(int code) {
  if (code >= scan::F1 && code <= scan::F10 + 2) return code - scan::F1 + 1;
  if (code >= scan::ShiftF1 && code <= scan::AltF10) return code - scan::ShiftF1 + 11;
  return 0;
}

int plain_special_of(int c) {
  switch (c) {
    case ByteSpace: return SpSpace;
    case ByteEnter: return SpEnter;
    case ByteBackspace: return SpBackspace;
    case ByteEsc: return SpEsc;
    case ByteTab: return SpTab;
  }
  return 0;
}

}  // namespace

// F12 shows the help of the screen and is answered there: the caller
// never sees it, and finds the screen as it left it.
unsigned char key(int* m, int* s, int* f, int* esc) {
  int c;
  for (;;) {
    c = getch() & 0xFF;
    *esc = 0;
    if (c == 0) {
      *esc = 1;
      c = getch() & 0xFF;
    }
    if (!(*esc && c == scan::F12)) break;
    ShowHelp();
  }
  *m = 0;
  *s = 0;
  *f = 0;
  if (*esc) {
    *m = motion_of(c);
    *s = extended_special_of(c);
    *f = function_of(c);
  } else {
    *s = plain_special_of(c);
  }
  return static_cast<unsigned char>(c);
}

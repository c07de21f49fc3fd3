#include "ui/keys.h"

#include "platform/keyboard.h"

namespace {

int motion_of(int scan) {
  switch (scan) {
    case 71: return MotHome;
    case 72: return MotUp;
    case 73: return MotPgUp;
    case 75: return MotLeft;
    case 77: return MotRight;
    case 79: return MotEnd;
    case 80: return MotDown;
    case 81: return MotPgDn;
    case 119: return MotCtrlHome;
    case 132: return MotCtrlPgUp;
    case 115: return MotCtrlLeft;
    case 116: return MotCtrlRight;
    case 117: return MotCtrlEnd;
    case 118: return MotCtrlPgDn;
  }
  return 0;
}

int extended_special_of(int scan) {
  switch (scan) {
    case 82: return SpIns;
    case 83: return SpDel;
    case 15: return SpShiftTab;
  }
  return 0;
}

int function_of(int scan) {
  if (scan >= 59 && scan <= 70) return scan - 58;
  if (scan >= 84 && scan <= 113) return scan - 73;
  return 0;
}

int plain_special_of(int c) {
  switch (c) {
    case 32: return SpSpace;
    case 13: return SpEnter;
    case 8: return SpBackspace;
    case 27: return SpEsc;
    case 9: return SpTab;
  }
  return 0;
}

}  // namespace

unsigned char key(int* m, int* s, int* f, int* esc) {
  int c = getch() & 0xFF;
  *esc = 0;
  if (c == 0) {
    *esc = 1;
    c = getch() & 0xFF;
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

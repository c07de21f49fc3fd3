/*
 * Moves data between the joined TestRecord and the four parts of a Session, and prints keys and
 * screens by name. GoogleTest picks the PrintTo overloads by argument type when a check fails. The
 * name tables are indexed by the numeric code, so their order has to follow the enums.
 */
#include "tests/support/record.h"

#include "app/screens.h"

TestRecord::TestRecord() { nav.screens = ScreenTable(); }

Session session_of(const TestRecord& t) {
  Session s;
  s.test = t;
  s.reduction = t;
  s.screen = t;
  s.folder = t;
  return s;
}

TestRecord record_of(const Session& s) {
  TestRecord t;
  // The casts pick one base of t at a time, so each assignment fills that part and leaves the
  // other three alone.
  static_cast<TestDescription&>(t) = s.test;
  static_cast<Reduction&>(t) = s.reduction;
  static_cast<ScreenState&>(t) = s.screen;
  static_cast<Folder&>(t) = s.folder;
  return t;
}

namespace {

const char* const SpecialNames[] = {"", "Ins", "Del", "ShiftTab", "Space", "Enter", "Backspace", "Esc", "Tab"};
const char* const MotionNames[] = {"",         "Home",      "Up",        "PgUp",      "Left",
                                   "Right",    "End",       "Down",      "PgDn",      "CtrlHome",
                                   "CtrlPgUp", "CtrlLeft", "CtrlRight", "CtrlEnd", "CtrlPgDn"};
const char* const ScreenNames[] = {"Intro",      "Load",        "Setup", "Readings", "Surface",
                                   "Transverse", "Diffraction", "Stars", "Report",   "Save",
                                   "Help",       "Exit"};

template <std::size_t N>
const char* name_in(const char* const (&names)[N], int i) {
  // A code outside the table prints as "?" instead of reading past its end.
  return i >= 0 && i < static_cast<int>(N) ? names[i] : "?";
}

}  // namespace

void PrintTo(const Key& k, std::ostream* os) {
  switch (k.kind) {
    case KeyKind::None: *os << "no key"; return;
    case KeyKind::Char: *os << "Char '" << static_cast<char>(k.code) << "' (" << k.code << ")"; return;
    case KeyKind::Special: *os << "Special " << name_in(SpecialNames, k.code); return;
    case KeyKind::Motion: *os << "Motion " << name_in(MotionNames, k.code); return;
    case KeyKind::Function: *os << "Function " << k.code; return;
    case KeyKind::Extended: *os << "Extended " << k.code; return;
  }
}

void PrintTo(ScreenId id, std::ostream* os) {
  int i = static_cast<int>(id);
  // Twelve names cover ids 0 to 11; id 12 would print as "screen 12".
  if (i < static_cast<int>(std::size(ScreenNames))) *os << ScreenNames[i];
  else *os << "screen " << i;
}

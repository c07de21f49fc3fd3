/*
 * Turns the bytes from getch into Key values. A zero byte announces an extended key, whose second
 * byte is tried as a motion, then as a special key, then as a function key; another byte is
 * matched with the plain specials or taken as typed. A code found in no table is passed on under
 * its own value, not dropped.
 */
#include "ui/keys.h"

#include "platform/keyboard.h"
#include "platform/pc_keys.h"

namespace {

struct ScanMotion {
  int scan;
  Motion motion;
};

constexpr ScanMotion Motions[] = {
    {scan::Home, Motion::Home},         {scan::Up, Motion::Up},
    {scan::PgUp, Motion::PgUp},         {scan::Left, Motion::Left},
    {scan::Right, Motion::Right},       {scan::End, Motion::End},
    {scan::Down, Motion::Down},         {scan::PgDn, Motion::PgDn},
    {scan::CtrlHome, Motion::CtrlHome}, {scan::CtrlPgUp, Motion::CtrlPgUp},
    {scan::CtrlLeft, Motion::CtrlLeft}, {scan::CtrlRight, Motion::CtrlRight},
    {scan::CtrlEnd, Motion::CtrlEnd},   {scan::CtrlPgDn, Motion::CtrlPgDn},
};

struct CodeSpecial {
  int code;
  Special special;
};

constexpr CodeSpecial ExtendedSpecials[] = {
    {scan::Ins, Special::Ins}, {scan::Del, Special::Del}, {scan::ShiftTab, Special::ShiftTab}};

constexpr CodeSpecial PlainSpecials[] = {
    {ByteSpace, Special::Space}, {ByteEnter, Special::Enter}, {ByteBackspace, Special::Backspace},
    {ByteEsc, Special::Esc},     {ByteTab, Special::Tab}};

// F1..F10 are functions 1..10 and the two codes after them 11 and 12;
// Shift, Ctrl and Alt with F1..F10 are 11..40.
int function_of(int code) {
  if (code >= scan::F1 && code <= scan::F10 + 2) return code - scan::F1 + 1;
  // Relies on the thirty codes standing in one run: Ctrl+F1, ten after Shift+F1, gives 10 + 11 =
  // 21.
  if (code >= scan::ShiftF1 && code <= scan::AltF10) return code - scan::ShiftF1 + 11;
  return 0;
}

}  // namespace

Key extended_key_of(unsigned char code) {
  for (const ScanMotion& m : Motions)
    if (m.scan == code) return as_key(m.motion);
  for (const CodeSpecial& s : ExtendedSpecials)
    if (s.code == code) return as_key(s.special);
  if (int f = function_of(code)) return function_key(f);
  return extended_key(code);
}

Key plain_key_of(unsigned char byte) {
  for (const CodeSpecial& s : PlainSpecials)
    if (s.code == byte) return as_key(s.special);
  return typed_key(byte);
}

Key next_key() {
  int c = getch() & 0xFF;
  if (c != 0) return plain_key_of(static_cast<unsigned char>(c));
  // The second byte must be taken here; left in the stream, it would come back as a typed
  // character of its own.
  return extended_key_of(static_cast<unsigned char>(getch() & 0xFF));
}

// Holds only while function_of leaves scan::F12 out of its ranges: as a function key, F12 would no
// longer compare equal and read_key would return it.
bool is_help_key(Key k) { return k == extended_key(scan::F12); }

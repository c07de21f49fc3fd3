// The PC keyboard as a DOS program reads it: the bytes of the plain keys and
// the BIOS scan codes of the extended keys, which arrive as 0 then the code.
//
// This is the one table of key codes: the key decoder, every backend and the
// replay script parser take their codes from here.  The bytes are the
// contract of the key stream (replay scripts give them as byte:N).
#pragma once

// Plain keys: their byte.
constexpr int ByteBackspace = 8, ByteTab = 9, ByteEnter = 13, ByteEsc = 27, ByteSpace = 32;

// Scan codes of the extended keys.
namespace scan {
constexpr int ShiftTab = 15;
constexpr int F1 = 59, F10 = 68;            // F1..F10: 59..68
constexpr int ShiftF1 = 84, AltF10 = 113;   // Shift, Ctrl, Alt + F1..F10: 84..113
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
              PgDn = 81, Ins = 82, Del = 83;
constexpr int CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118,
              CtrlHome = 119, CtrlPgUp = 132;
constexpr int AltDigit1 = 120;              // Alt+1 .. Alt+9, Alt+0: 120..129
constexpr int F11 = 133, F12 = 134;
}  // namespace scan

// An extended key: its name as the replay scripts spell it, where the
// backends find it (the USB HID usage, which SDL's scancodes are, and the
// DOM's KeyboardEvent.code), and its scan code alone and with Shift, Ctrl
// and Alt held.
struct ExtendedKey {
  const char* name;
  int usb;
  const char* dom;
  int plain, shift, ctrl, alt;
};

constexpr ExtendedKey ExtendedKeys[] = {
    {"F1", 58, "F1", 59, 84, 94, 104},         {"F2", 59, "F2", 60, 85, 95, 105},
    {"F3", 60, "F3", 61, 86, 96, 106},         {"F4", 61, "F4", 62, 87, 97, 107},
    {"F5", 62, "F5", 63, 88, 98, 108},         {"F6", 63, "F6", 64, 89, 99, 109},
    {"F7", 64, "F7", 65, 90, 100, 110},        {"F8", 65, "F8", 66, 91, 101, 111},
    {"F9", 66, "F9", 67, 92, 102, 112},        {"F10", 67, "F10", 68, 93, 103, 113},
    {"F11", 68, "F11", 133, 135, 137, 139},    {"F12", 69, "F12", 134, 136, 138, 140},
    {"Home", 74, "Home", scan::Home, scan::Home, scan::CtrlHome, 151},
    {"Up", 82, "ArrowUp", scan::Up, scan::Up, 141, 152},
    {"PgUp", 75, "PageUp", scan::PgUp, scan::PgUp, scan::CtrlPgUp, 153},
    {"Left", 80, "ArrowLeft", scan::Left, scan::Left, scan::CtrlLeft, 155},
    {"Right", 79, "ArrowRight", scan::Right, scan::Right, scan::CtrlRight, 157},
    {"End", 77, "End", scan::End, scan::End, scan::CtrlEnd, 159},
    {"Down", 81, "ArrowDown", scan::Down, scan::Down, 145, 160},
    {"PgDn", 78, "PageDown", scan::PgDn, scan::PgDn, scan::CtrlPgDn, 161},
    {"Ins", 73, "Insert", scan::Ins, scan::Ins, 146, 162},
    {"Del", 76, "Delete", scan::Del, scan::Del, 147, 163},
};

// Held modifiers, as a backend reports them.
constexpr int ModShift = 1, ModCtrl = 2, ModAlt = 4;

// The scan code of `key` under the modifiers held: Alt outranks Ctrl, Ctrl
// outranks Shift, as on the PC.
int extended_scan(const ExtendedKey& key, int mods);

// The extended key of that name, of that USB usage, of that DOM code; or
// null.
const ExtendedKey* extended_key_named(const char* name);
const ExtendedKey* extended_key_of_usb(int usb);
const ExtendedKey* extended_key_of_dom(const char* code);

// The scan code that Alt with letter or digit c gives ('a'..'z' in either
// case, '0'..'9'), or -1.  The letter rows of the PC keyboard start at scan
// codes 16 (Q), 30 (A) and 44 (Z), one code per key from the left.
constexpr int alt_scan(char c) {
  constexpr const char* Rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr int First[] = {16, 30, 44};
  if (c >= '1' && c <= '9') return scan::AltDigit1 + (c - '1');
  if (c == '0') return scan::AltDigit1 + 9;
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (int row = 0; row < 3; row++)
    for (int i = 0; Rows[row][i] != '\0'; i++)
      if (Rows[row][i] == c) return First[row] + i;
  return -1;
}

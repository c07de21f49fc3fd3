// A key as the screens read it: what kind of key it is and which one.
//
// The backends put DOS bytes into the key stream (a plain key its byte, an
// extended key 0 and then its scan code); the decoder of ui/keys turns each
// whole key into one Key, and nothing above it sees a byte or a scan code.
#pragma once

// The keys that edit a field or end it.
enum class Special : unsigned char { Ins = 1, Del, ShiftTab, Space, Enter, Backspace, Esc, Tab };

// The cursor keys.
enum class Motion : unsigned char {
  Home = 1, Up, PgUp, Left, Right, End, Down, PgDn,
  CtrlHome, CtrlPgUp, CtrlLeft, CtrlRight, CtrlEnd, CtrlPgDn,
};

enum class KeyKind : unsigned char {
  None,      // no key read yet
  Char,      // a typed character: code is its byte (Space, Enter, Esc ... are Special)
  Special,   // code is a Special
  Motion,    // code is a Motion
  Function,  // code is the function number: F1..F10 1..10, then 11 and 12 for the two
             // codes after F10, and Shift, Ctrl and Alt with F1..F10 11..40
  Extended,  // an extended key with no meaning of its own (Alt with a letter or a
             // digit, F11): code is its scan code
};

struct Key {
  KeyKind kind = KeyKind::None;
  int code = 0;

  constexpr bool is(Special s) const { return kind == KeyKind::Special && code == static_cast<int>(s); }
  constexpr bool is(Motion m) const { return kind == KeyKind::Motion && code == static_cast<int>(m); }
  // The function number, 0 for a key that is not a function key.
  constexpr int function() const { return kind == KeyKind::Function ? code : 0; }
  // True for a character to be typed into a field.
  constexpr bool typed() const { return kind == KeyKind::Char; }

  friend constexpr bool operator==(const Key&, const Key&) = default;
};

constexpr Key as_key(Special s) { return {KeyKind::Special, static_cast<int>(s)}; }
constexpr Key as_key(Motion m) { return {KeyKind::Motion, static_cast<int>(m)}; }
constexpr Key typed_key(unsigned char c) { return {KeyKind::Char, c}; }
constexpr Key function_key(int n) { return {KeyKind::Function, n}; }
constexpr Key extended_key(int scan) { return {KeyKind::Extended, scan}; }

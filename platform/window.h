// What a window shows and hears beyond the frame and the key bytes: its
// title, and the keys that the mouse stands for.
//
// The program describes them once (connect_window); a backend with a title
// bar or a mouse asks here whenever it needs them, so no backend knows the
// screens and no screen knows the backend.
#pragma once

#include <functional>
#include <string>

// The program's name, the window's title before a test is open.
constexpr const char* ProgramName = "Velmar";

// Between the parts of a title: an em dash between spaces.
constexpr const char* TitleSeparator = " \u2014 ";

// A key as the bytes it puts into the stream: one plain byte, or 0 and a
// scan code; `count` 0 for no key.
struct KeyBytes {
  int count = 0;
  unsigned char bytes[2] = {};
};

struct WindowHooks {
  std::function<std::string()> title;   // the title as it should read now
  std::function<KeyBytes(int x, int y)> click;   // the key of a click at a logical pixel
  std::function<KeyBytes(int direction)> wheel;  // the key of one notch of the wheel, up (> 0) or down
};

// Makes `hooks` the answers below until disconnect_window.
void connect_window(WindowHooks hooks);
void disconnect_window();

// ProgramName while nothing is connected.
std::string window_title();

// A passing notice of what the program has just done ("report written:
// mirror8.res"), which no screen draws: a backend with a title bar or a
// status line shows it for a few seconds.  A later notice replaces one not
// yet taken.
void post_notice(std::string text);

// The notice posted since the last call, or "" when none was; it is then
// taken.
std::string take_notice();

// No key while nothing is connected.
KeyBytes click_key(int x, int y);
KeyBytes wheel_key(int direction);

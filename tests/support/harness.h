// Test support: run program code with scripted keys and read the screen.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/record.h"
#include "platform/backend_script.h"
#include "platform/graphics.h"
#include "tools/script.h"

// Makes `script` (the replay tool's syntax) the keys of getch.
void use_keys(const std::string& script);

// Runs fn with the keys of `script`.  True when fn returned by itself,
// false when it was still waiting for a key after the last one.
template <class F>
bool run_with_keys(const std::string& script, F fn) {
  use_keys(script);
  try {
    fn();
  } catch (const KeysExhausted&) {
    return false;
  }
  return true;
}

// Keys with an action before them: a file removed or the test marked
// changed at the moment the user would do it.
struct HookedStep {
  std::string keys;              // the replay tool's key names
  std::function<void()> before;  // run before the first of these keys is read
};

// Runs fn with the keys of `steps`; true when fn returned by itself.
bool run_hooked(const std::vector<HookedStep>& steps, const std::function<void()>& fn);

// A record as the program has it after start-up, with the Bessel table.
TestRecord started_record();

// Runs the program headless in `dir` with `script`, shots written there;
// returns its output (standard output and error).  A run that has not
// ended within a minute is stopped and reports status 124.
std::string run_replay(const std::string& dir, const std::string& script, int* status = nullptr);

// The program headless in the background, started with --hold: once its
// script has run out it waits as a user who stopped typing.
struct HeldReplay {
  pid_t pid = -1;
  int out = -1;        // its standard output and error
  std::string output;  // what it wrote so far
  // Starts it in `dir` and waits (10 s at most) until it holds; false when
  // it did not get there.
  bool start(const std::string& dir, const std::string& script);
  // Sends `sig`, waits (10 s at most) for the end and reads the rest of the
  // output; the wait status, or -1 when it did not end.
  int stop_with(int sig);
  ~HeldReplay();
};

// Runs fn in a child process; false when it has not returned within
// `seconds` (it is then stopped), so that a wait that never ends fails the
// test instead of holding it.
bool finishes_within(int seconds, const std::function<void()>& fn);

// The name of a palette colour, with its number: "Cyan (3)".
std::string colour_name(int colour);

int px(int x, int y);

// Counts the pixels of `colour` in the rectangle, corners included.
int count_colour(int x1, int y1, int x2, int y2, int colour);

// The text of n characters drawn left-top at (x, y) in `colour`, read back
// from the framebuffer; an unreadable cell reads as '?'.
std::string text_at(int x, int y, int n, int colour);

// The screen checks: each succeeds when the text S stands where it looks,
// and otherwise says what it found there: the text read in the colour most
// of the place is drawn in, or the colours when nothing there reads.

// S at (x, y), its top-left pixel, in `colour`.
::testing::AssertionResult shows(int x, int y, const std::string& S, int colour);

// S ending at column xr and row yb (right and bottom justified).
::testing::AssertionResult shows_right_bottom(int xr, int yb, const std::string& S, int colour);

// S as the text of a Message box whose line is y: centred on the screen.
::testing::AssertionResult shows_message(int y, const std::string& S, int colour);

// The column where shows_message looks for S.
int message_text_x(const std::string& S);

// True when the text S stands anywhere on the screen, in any one colour.
bool shows_anywhere(const std::string& S);

// S as vertical text reading upward, (x, y) the top-left pixel of its box:
// the last character on top, each glyph turned a quarter turn with its top
// facing left.
::testing::AssertionResult shows_upward(int x, int y, const std::string& S, int colour);

// A copy of the framebuffer.
Framebuffer snapshot();

struct Rect {
  int x1, y1, x2, y2;
  bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Number of pixels that differ from `before`, outside the rectangles.
int changed_outside(const Framebuffer& before, std::initializer_list<Rect> except);

// The gcvt text of v with N digits.
std::string g(double v, int N);

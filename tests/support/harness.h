// Test support: run program code with scripted keys and read the screen.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "core/record.h"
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

// A record as the program has it after start-up, with the Bessel table.
TestRecord started_record();

// The text of n characters drawn left-top at (x, y) in `colour`, read back
// from the framebuffer; an unreadable cell reads as '?'.
std::string text_at(int x, int y, int n, int colour);

// True when the text S stands at (x, y) in `colour`.
bool shows(int x, int y, const std::string& S, int colour);

int px(int x, int y);

// True when the text S stands anywhere on the screen, in any one colour.
bool shows_anywhere(const std::string& S);

// Counts the pixels of `colour` in the rectangle, corners included.
int count_colour(int x1, int y1, int x2, int y2, int colour);

// Runs the program headless in `dir` with `script`; returns its output
// (standard output and error).  A run that has not ended within a minute is
// stopped and reports status 124.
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

// A fresh empty temporary directory.
std::string make_temp_dir();

// The current directory is `dir` while this object lives.
struct InDirectory {
  explicit InDirectory(const std::string& dir);
  ~InDirectory();
  std::string previous;
};

// Test support: run program code with scripted keys and read the screen.
#pragma once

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

// Counts the pixels of `colour` in the rectangle, corners included.
int count_colour(int x1, int y1, int x2, int y2, int colour);

// Runs the program headless in `dir` with `script`; returns its output.
std::string run_replay(const std::string& dir, const std::string& script, int* status = nullptr);

// A fresh empty temporary directory.
std::string make_temp_dir();

// The current directory is `dir` while this object lives.
struct InDirectory {
  explicit InDirectory(const std::string& dir);
  ~InDirectory();
  std::string previous;
};

// The window and the test in hand: the title names the test and marks its
// unsaved changes, and the mouse sends the keys of the screen shown.
#pragma once

#include <string>

#include "core/record.h"

// "Velmar" before a test is open, then "Velmar — NAME" (s.Fname), with
// " *" added while the test has changes that are not in its file.  Bytes of
// the name that are not text are shown as '?'.
std::string WindowTitle(const ScreenState& s);

// Connects the window to the screens of s while it lives.
class WindowLink {
 public:
  explicit WindowLink(const ScreenState& s);
  ~WindowLink();
  WindowLink(const WindowLink&) = delete;
  WindowLink& operator=(const WindowLink&) = delete;
};

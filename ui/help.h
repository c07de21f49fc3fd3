// The help pages: F12 on any screen shows that screen's page in the
// program's own look, and any key returns to the screen exactly as it was.
#pragma once

#include <array>
#include <span>

#include "core/screen.h"

// A page: its title and its lines, in up to three parts so that screens
// can share some (the keys and the results of the analysis screens).  A
// line "# text" is a heading, "key|text" a key or a field and what it
// means, a line "|text" goes on with the text of the line above it, and
// any other line is plain text.
using HelpLines = std::span<const char* const>;

struct HelpPage {
  const char* title;
  std::array<HelpLines, 3> parts;
};

// Room on a page: characters of a line and lines below the title.
constexpr int HelpWidth = 74;
constexpr int HelpRows = 31;

// The page of a screen; the intro's page tells about the whole program.
const HelpPage& help_page(ScreenId v);

// Draws the page of the screen shown (nav.shown is the help page while it
// stands), waits for a whole key and puts back the screen, the drawing
// settings and nav.shown as they were.  The key is the reader's
// acknowledgement only: it goes nowhere else.
void ShowHelp(Navigation& nav);

// Draws a page over the whole screen.
void DrawHelpPage(const HelpPage& page);

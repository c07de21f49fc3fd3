// The screens F2 to F7 of a test drawn headless, as the window shows them
// right after they are entered.
#pragma once

#include <string>

#include "core/record.h"

// What is typed on an analysis screen once it is drawn: the offset (F4 to
// F7) and the central obstruction (F6, F7), each as the field takes it;
// empty for none.  The keys are those a user presses: the offset and Enter
// on F4 and F5; on F6 and F7 the offset, Right, the obstruction and Enter
// (Right on the untouched offset field when only the obstruction is given,
// which takes the offset as the field shows it).
struct ScreenTyping {
  std::string offset;
  std::string obstruction;
};

// The longest text an entry field of the analysis screens keeps as typed.
constexpr int FieldChars = 6;

// Draws screen `screen` (ScreenSetup .. ScreenStars) of the test `t` into
// the framebuffer, with `typing` on the analysis screens, and leaves it as
// the screen stands when it next waits for a key.  The test must pass the
// mask check and hold the start-up state (Nprec, Fname, the Bessel table).
void DrawScreen(TestRecord& t, int screen, const ScreenTyping& typing);

// The screens F2 to F7 of a test drawn headless, as the window shows them
// right after they are entered.
#pragma once

#include <string>

#include "core/session.h"
#include "screens/conic_screen.h"

// What is typed on an analysis screen once it is drawn: the offset (F4 to
// F7) and the central obstruction (F6, F7), each as the field takes it;
// empty for none.  The keys are those a user presses: the offset and Enter
// on F4 and F5; on F6 and F7 the offset, Right, the obstruction and Enter
// (Right on the untouched offset field when only the obstruction is given,
// which takes the offset as the field shows it).
struct ScreenTyping {
  std::string offset;
  std::string obstruction;
  ConicChoice conic;  // the tolerance and the noise of Alt+C's picture
};

// The longest text an entry field of the analysis screens keeps as typed.
constexpr int FieldChars = 6;

// The screens DrawScreen draws, in order, each with the key that names its
// picture (AltC: Alt+C).
struct ScreenPicture {
  ScreenId screen;
  const char* name;
};

constexpr ScreenPicture ScreenPictures[] = {
    {ScreenId::Setup, "F2"},   {ScreenId::Readings, "F3"},    {ScreenId::Surface, "F4"},
    {ScreenId::Transverse, "F5"}, {ScreenId::Diffraction, "F6"}, {ScreenId::Stars, "F7"},
    {ScreenId::Conic, "AltC"},
};

// Draws screen `screen` (one of ScreenPictures) of the test of `t` into the
// framebuffer, with `typing` on the analysis screens, and leaves it as the
// screen stands when it next waits for a key.  The test must pass the mask
// check and hold the start-up state (Nprec, Fname, the Bessel table).
void DrawScreen(Session& t, ScreenId screen, const ScreenTyping& typing);

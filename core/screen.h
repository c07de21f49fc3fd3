// The screens, by the function key that chooses each.
#pragma once

enum Screen {
  ScreenLoad = 1,         // F1: load a test or begin a new one
  ScreenSetup = 2,        // F2: the mirror and the zone mask
  ScreenReadings = 3,     // F3: the knife-edge readings
  ScreenSurface = 4,      // F4: surface error
  ScreenTransverse = 5,   // F5: transverse error
  ScreenDiffraction = 6,  // F6: diffraction profile
  ScreenStars = 7,        // F7: simulated star images
  ScreenReport = 8,       // F8: the report, then back to the screen before
};

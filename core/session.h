// The session: the test in hand and everything kept about it while the
// program runs.  The main loop owns the one session and hands each screen
// the parts it uses.
#pragma once

#include "core/record.h"

struct Session {
  TestDescription test;  // what the test file stores
  Reduction reduction;   // what the analysis derived from it
  ScreenState screen;    // what the screens keep between keys
  Folder folder;         // the test files of the folder worked in
};

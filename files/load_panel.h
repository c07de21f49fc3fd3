// The load panel (F1): pick a test file or begin a new test.
#pragma once

#include "core/record.h"

// Lists the test files of the working folder into f, most recent first.
void GetVlmFiles(Folder& f);

// Runs the panel: the test chosen is read into d and named in s.Fname, and
// s.nav.next is the setup panel; or Esc leaves it, next Exit.
void LoadPanel(TestDescription& d, ScreenState& s, Folder& f);

// The load panel with the test file `name` of the current directory chosen
// at once, as if its name had been typed; when it cannot be opened the panel
// says so and waits for a choice.
void OpenTest(TestDescription& d, ScreenState& s, Folder& f, const char* name);

// The load panel (F1): pick a test file or begin a new test.
#pragma once

#include "core/record.h"

void GetVlmFiles(TestRecord& t);
void LoadPanel(TestRecord& t);

// The load panel with the test file `name` of the current directory chosen
// at once, as if its name had been typed; when it cannot be opened the panel
// says so and waits for a choice.
void OpenTest(TestRecord& t, const char* name);

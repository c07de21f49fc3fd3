// A test name typed in the load or the save panel, and its messages.
#pragma once

#include "core/record.h"
#include "files/testname.h"

constexpr int FilePromptLine = 440;  // prompt row of the file panels
constexpr int FileErrorLine = 460;   // error row of the file panels
constexpr int TypedNameChars = 8;    // characters of a name typed in them

// Edits a name of at most TypedNameChars characters, without extension, in box B from
// empty.  On Enter the name gets ".vlm" and is checked: true when it stands
// for a test file or a free name, *state telling which.  An invalid or
// unreadable name, or a folder that takes no new file, is told on the error
// line; then, as after any key but
// Enter, the answer is false.  *ended is the key that ended the edit.
bool EnterTestName(Navigation& nav, box B, char (&S)[NameLen], NameState* state, Key* ended);

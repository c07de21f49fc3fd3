// A test name typed in the load or the save panel, and its messages.
#pragma once

#include "core/record.h"
#include "files/testname.h"

constexpr int FilePromptLine = 440;  // prompt row of the file panels
constexpr int FileErrorLine = 460;   // error row of the file panels
// Characters of a name typed in them: the longest that with ".vlm" is a
// file name of the program (as velmar mask --test and the web edition take).
constexpr int TypedNameChars = NameLen - 1 - 4;

// Edits a name of at most TypedNameChars characters, without extension, in box B from
// empty.  On Enter the name gets ".vlm" and is checked: true when it stands
// for a test file or a free name, *state telling which.  An invalid or
// unreadable name, or a folder that takes no new file, is told on the error
// line; then, as after any key but
// Enter, the answer is false.  *ended is the key that ended the edit.
bool EnterTestName(Navigation& nav, box B, char (&S)[NameLen], NameState* state, Key* ended);

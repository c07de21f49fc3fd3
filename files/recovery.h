// Recovery copies: a changed test that is left without being saved (the
// save panel declined, the window closed, a signal, a lost display) is
// written to .velmar/unsaved/NAME-YYYYmmdd-HHMMSS.vlm, and one line on the
// standard error stream says where.
#pragma once

#include "core/record.h"

// Writes the recovery copy of the test d, named s.Fname, when it has been
// changed (s.Modified is 1); true when one was written.  Where the working folder
// cannot hold it, the copy goes to .velmar/unsaved in the home folder.
bool KeepUnsaved(const TestDescription& d, const ScreenState& s);

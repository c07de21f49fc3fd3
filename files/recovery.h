// Recovery copies: a changed test that is left without being saved (the
// save panel declined, the window closed, a signal, a lost display) is
// written to .velmar/unsaved/NAME-YYYYmmdd-HHMMSS.vlm, and one line on the
// standard error stream says where.
#pragma once

#include "core/record.h"

// Writes the recovery copy of the test in memory when it has been changed
// (Modified is 1); true when one was written.  Where the working folder
// cannot hold it, the copy goes to .velmar/unsaved in the home folder.
bool KeepUnsaved(const TestRecord& t);

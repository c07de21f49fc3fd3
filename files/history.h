// The history of a test: every version of NAME.vlm that the program
// replaced or wrote, as .velmar/history/NAME/YYYYmmdd-HHMMSS.vlm (-2, -3 ...
// added for versions within one second), in the order of their names.
#pragma once

#include <string>

// Adds `bytes` as the newest version of the test `fname` ("mirror.vlm")
// unless the newest entry already holds the same bytes.  A history that
// cannot be written is reported on the standard error stream, and the
// caller goes on: it never stops a save.
void KeepVersion(const char* fname, const std::string& bytes);

// Keeps the current content of the regular file `path` (the test file, or
// the file its symlink points to) as a version of `fname` before the
// program replaces it.
void KeepReplacedVersion(const char* fname, const char* path);

// The .vlm test file: reader and writer.
#pragma once

#include <string>

#include "app/record.h"

// Resets the test description to a new test; when NewFile is 0, then reads
// the file from t.vlm (opened by the caller).  Returns false when the file
// was damaged (entries kept at their reset values or brought into range).
bool ReadFile(TestRecord& t, int NewFile);

// The bytes of the test's file, as the writing step writes them.
std::string TestFileText(const TestRecord& t);

// The writing step: writes the test to Fname safely (a new file renamed over
// the old one, the folder synced).  A Fname that is a symlink stays one: the
// file it points to is replaced, in its own folder.  The old content and the
// new are added to the test's history.  False when the test could not be
// written (Fname names no test file, a read-only one, or the disk refused);
// the old file is then untouched.
bool WriteTestFile(const TestRecord& t);

// The .vlm test file: reader and writer.
#pragma once

#include "app/record.h"

// Resets the test description to a new test; when NewFile is 0, then reads
// the file from t.vlm (opened by the caller).  Returns false when the file
// was damaged (entries kept at their reset values or brought into range).
bool ReadFile(TestRecord& t, int NewFile);

// The writing step: writes the test to Fname safely (a new file renamed over
// the old one).  False when the test could not be written; the old file is
// then untouched.
bool WriteTestFile(const TestRecord& t);

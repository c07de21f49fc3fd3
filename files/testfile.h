// The .vlm test file: reader and writer.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

#include "core/record.h"
#include "platform/disk.h"

// Resets the description to a new test; when NewFile is 0, then reads the
// test from `in`.  Returns false when the file was damaged (entries kept at
// their reset values or brought into range); `damage`, when given, then
// tells the first thing wrong ("number 4 (radius of curvature) is not a
// number: x").
bool ReadFile(TestDescription& d, std::FILE* in, int NewFile, std::string* damage = nullptr);

// The same from the bytes of a test file.
bool ReadTestText(TestDescription& d, const std::string& bytes, std::string* damage = nullptr);

enum class TestRead {
  Complete,
  Damaged,     // read, with what was wrong reset or brought into range
  Missing,     // no file of that name
  NotAFile,    // a folder, a pipe, a device
  TooLarge,    // larger than any test file: refused by its size, unread
  Unreadable,  // there, but it cannot be read (errno says why)
};

// Reads the test file at `path` into the description, reset first (and
// left so unless Complete or Damaged); `damage` as for ReadFile, `date`
// the file's modification time.
TestRead ReadTestFile(TestDescription& d, const char* path, std::string* damage = nullptr,
                      std::time_t* date = nullptr);

// The bytes of the test's file, as the writing step writes them.
std::string TestFileText(const TestDescription& d);

// The writing step: writes the test to the file `name` of the current
// directory safely (a new file renamed over the old one, the folder synced).
// A name that is a symlink stays one: the file it points to is replaced, in
// its own folder.  The old content and the new are added to the test's
// history.  False when the test could not be written (the name stands for no
// test file, a read-only one, or the disk refused); the old file is then
// untouched.
bool WriteTestFile(const TestDescription& d, const char* name);

// Writes a new test to the file `name` of the current directory the same
// way, but never over an existing file: Exists when there is one.
WriteResult WriteNewTestFile(const TestDescription& d, const char* name);

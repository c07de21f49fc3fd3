// Test file names: what a typed name stands for, and opening a test file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>

// A typed test name in the current directory, ".vlm" appended.
enum class NameState {
  Exists,      // a readable test file of that name
  Free,        // no file yet, and one can be created under it
  Invalid,     // not a plain file name, or nothing can be created under it
  Unreadable,  // a file of that name exists but cannot be read
  FolderUnwritable,  // no file yet, and the folder takes no new file (read-only, full)
};

// A name of the current directory: not empty, no path separator, drive colon,
// leading dot or control character.
bool IsPlainName(const char* name);

// Finds out what `name` stands for without changing any existing file: a
// name that has no file is tried by creating a new file and removing it.  A
// name that differs only in case from a test file of the directory stands for
// that file, as on the system the tests come from: `name` then takes the
// file's own spelling.
NameState CheckTestName(char* name);

// Opens the file at `path` for reading when it is an ordinary file, never
// waiting on a pipe or a device, and gives its modification time.  Null for
// anything else: *irregular then tells a file that is there but is no
// ordinary file from one that could not be opened (errno says why).
std::FILE* OpenOrdinaryFile(const char* path, bool* irregular, std::time_t* date);

// Opens the ordinary file `name` of the current directory for reading; null
// for anything else (a missing file, a folder, a pipe, a path).  Never waits.
std::FILE* OpenTestFile(const char* name);

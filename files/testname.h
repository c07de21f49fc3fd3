// Test file names: which names are test files, what a typed name stands
// for, the tests of a folder, and reading a test file's bytes.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

#include "core/record.h"

constexpr const char* TestExtension = ".vlm";

// Larger than any test file (63 short lines): a bigger file is refused by
// its size, unread.
constexpr std::size_t MaxTestFileBytes = 1 << 20;

// True when `name` ends in ".vlm", in any case, after at least one character.
bool HasTestExtension(std::string_view name);

// The name without its ".vlm": "mirror" for "mirror.vlm" or "MIRROR.VLM";
// a name without the extension is its own stem.
std::string TestStem(std::string_view name);

// A name of the current directory: not empty, no path separator, drive colon,
// leading dot or control character.
bool IsPlainName(const char* name);

// The name of a test file as the program takes it: a plain name ending in
// ".vlm" (any case) that fits the record.
bool IsTestFileName(const char* name);

// The name of the one ordinary file of `folder` ("" the current one, else a
// path ending in '/') that is `name` in some case; empty when there is none
// or more than one.
std::string SpellingInFolder(const std::string& folder, const std::string& name);

// A typed test name in the current directory, ".vlm" appended.
enum class NameState {
  Exists,      // a readable test file of that name
  Free,        // no file yet, and one can be created under it
  Invalid,     // not a plain file name, or nothing can be created under it
  Unreadable,  // a file of that name exists but cannot be read
  FolderUnwritable,  // no file yet, and the folder takes no new file (read-only, full)
};

// Finds out what `name` stands for without changing any existing file: a
// name that has no file is tried by creating a new file and removing it.  A
// name that differs only in case from a test file of the directory stands for
// that file, as on the system the tests come from: `name` then takes the
// file's own spelling.
NameState CheckTestName(char* name);

// What reading a test file found.
enum class TestBytes {
  Read,
  Missing,     // no file of that name
  NotAFile,    // a folder, a pipe, a device: never opened to wait on
  TooLarge,    // beyond MaxTestFileBytes: refused by its size, unread
  Unreadable,  // there, but it cannot be read (errno says why)
};

// Reads the file at `path` whole when it is a regular file no larger than
// a test file can be; `date`, when given, receives its modification time.
TestBytes ReadTestBytes(const char* path, std::string* bytes, std::time_t* date = nullptr);

// The test files of the current directory (ordinary visible files whose
// names end in ".vlm" in any case, without control characters, that fit
// NameLen), oldest modification first and equal times by name.  Fills at
// most `max` entries of names, the newest when there are more, and returns
// how many.
int ListTestFiles(char (*names)[NameLen], int max);

// The history of a test: every version of NAME.vlm that the program
// replaced or wrote, as .velmar/history/NAME/STAMP.vlm.  STAMP is the time
// of the save in UTC, YYYYmmdd-HHMMSSZ, with -2, -3 ... added for versions
// within one second, so that a change of time zone never reorders them;
// names from before, YYYYmmdd-HHMMSS in local time, are still read.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// Adds `bytes` as the newest version of the test `fname` ("mirror.vlm")
// unless the newest entry already holds the same bytes.  A history that
// cannot be written is reported on the standard error stream, and the
// caller goes on: it never stops a save.
void KeepVersion(const char* fname, const std::string& bytes);

// Keeps the current content of the regular file `path` (the test file, or
// the file its symlink points to) as a version of `fname` before the
// program replaces it.
void KeepReplacedVersion(const char* fname, const char* path);

// A version of a test, and where it stands among the others.
struct TestVersion {
  std::string path;
  std::time_t when = 0;  // the save
  int place = 0;         // among the saves of that second: 1, 2 ...
};

// The name of a history entry read ("20250314-094200Z-2.vlm"): false for
// any other name.
bool ReadVersionName(std::string_view name, TestVersion* v);

// The versions of the test STEM of `folder` ("" or a path ending in '/'):
// those kept in its history, oldest first, then the current file
// STEM.vlm when there is one, after the versions of its second.  The
// newest kept version is left out when it holds the bytes of the current
// file, which stands for it.
std::vector<TestVersion> TestVersions(const std::string& folder, const std::string& stem);

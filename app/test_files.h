// Test files named on the command line: read, checked and described.
#pragma once

#include <ctime>
#include <string>

#include "core/record.h"

struct TestFile {
  std::string path;    // as given
  std::string folder;  // "" or the folder with its trailing '/'
  std::string name;    // the file's name, NAME.vlm
  std::string stem;    // NAME
  std::time_t date = 0;  // last modification
};

// Splits `path` into folder, name and stem; false when its name is not a
// test file's (NAME.vlm, a plain name that fits the record).
bool NameTestFile(const std::string& path, TestFile& f);

// Reads the test at `path` into `d` (effective radii made; s.Fname its
// name) and checks its mask.  False, with `reason` set, when the file cannot
// be read, is damaged (what is wrong) or fails the mask check (its message).
bool LoadTest(const std::string& path, TestDescription& d, ScreenState& s, TestFile& f,
              std::string& reason);

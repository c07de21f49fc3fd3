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

// The file that `path`, as typed, names: the file itself when there is
// one; else, as the window finds a typed name, the one ordinary file of its
// folder that has the name in another case, the name taken with ".vlm"
// added when it has no extension.  When none is found, `path` with the
// ".vlm" it lacks, whose reading then says what is missing.
std::string FindTestFile(const std::string& path);

// Reads the test at `path` into `d` (effective radii made; s.Fname its
// name) and checks its mask.  False, with `reason` set, when the file cannot
// be read, is damaged (what is wrong), fails the mask check (its message)
// or has a desired conic whose surface does not reach the mirror's edge.
bool LoadTest(const std::string& path, TestDescription& d, ScreenState& s, TestFile& f,
              std::string& reason);

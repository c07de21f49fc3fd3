#include "app/test_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/mask.h"
#include "files/testfile.h"
#include "files/testname.h"

namespace {

// The mask check's message without the blanks that pad it on the screen.
std::string Trimmed(const char* message) {
  std::string s = message;
  std::size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

}  // namespace

bool NameTestFile(const std::string& path, TestFile& f) {
  f.path = path;
  std::size_t slash = path.rfind('/');
  f.folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  f.name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!IsTestFileName(f.name.c_str())) return false;
  f.stem = TestStem(f.name);
  return true;
}

bool LoadTest(const std::string& path, TestDescription& d, ScreenState& s, TestFile& f,
              std::string& reason) {
  if (!NameTestFile(path, f)) {
    reason = "not a test file name (NAME.vlm)";
    return false;
  }
  std::string damage;
  switch (ReadTestFile(d, path.c_str(), &damage, &f.date)) {
    case TestRead::Complete: break;
    case TestRead::Damaged: reason = "damaged: " + damage; return false;
    case TestRead::NotAFile: reason = "cannot be read: not an ordinary file"; return false;
    case TestRead::TooLarge:
      reason = "too large for a test file (more than " + std::to_string(MaxTestFileBytes >> 20) + " MB); not read";
      return false;
    case TestRead::Missing:
    case TestRead::Unreadable: reason = std::string("cannot be read: ") + std::strerror(errno); return false;
  }
  std::snprintf(s.Fname, sizeof s.Fname, "%s", f.name.c_str());
  Effective(d);
  int code = MaskError(d);
  if (code != MaskValid) {
    reason = Trimmed(MaskErrorText(code));
    return false;
  }
  return true;
}

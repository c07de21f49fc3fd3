/*
 * Turns a typed path into a loaded test, or into the reason for refusing it. FindTestFile settles
 * which file is meant and returns a path that can be given to LoadTest. LoadTest splits its path
 * with NameTestFile, reads the file, makes the effective radii, then checks the mask and the
 * conic, stopping at the first failure.
 */
#include "app/test_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/mask.h"
#include "files/testfile.h"
#include "files/testname.h"
#include "platform/disk.h"

namespace {

// The mask check's message without the blanks that pad it on the screen.
std::string Trimmed(const char* message) {
  std::string s = message;
  // A message of blanks alone finds no first character and gives ""; "  ab " gives first 2, last 3
  // and so length 2.
  std::size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

}  // namespace

std::string FindTestFile(const std::string& path) {
  auto stands = [](const std::string& p) { return LookAt(p.c_str(), false).kind != FileKind::None; };
  if (path.empty() || stands(path)) return path;
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = path.substr(folder.size());
  if (name.empty()) return path;
  bool vlm = HasTestExtension(name);
  std::string with_vlm = path + TestExtension;
  if (!vlm && stands(with_vlm)) return with_vlm;
  // Exact names were tried above, so a spelling in another case is taken only when neither of them
  // stands.
  for (const std::string& n : {name, vlm ? std::string() : name + TestExtension}) {
    std::string other = n.empty() ? "" : SpellingInFolder(folder, n);
    if (!other.empty()) return folder + other;
  }
  // With nothing found, "mirror8" becomes "mirror8.vlm", but "notes.txt" stays as typed because
  // its name has a dot.
  return vlm || name.find('.') != std::string::npos ? path : with_vlm;
}

bool NameTestFile(const std::string& path, TestFile& f) {
  f.path = path;
  std::size_t slash = path.rfind('/');
  f.folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  f.name = slash == std::string::npos ? path : path.substr(slash + 1);
  // On false, path, folder and name are already set while stem keeps its old value.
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
    // errno must still be the one the read left, so put no other call between the two.
    case TestRead::Unreadable: reason = std::string("cannot be read: ") + std::strerror(errno); return false;
  }
  std::snprintf(s.Fname, sizeof s.Fname, "%s", f.name.c_str());
  Effective(d);
  // By now d, s.Fname and f are filled even if a check below fails, so callers must go by the
  // result.
  MaskCode code = MaskError(d);
  if (code != MaskValid) {
    reason = Trimmed(MaskErrorText(code));
    return false;
  }
  if (!ConicReachesRadius(d.Diam / 2, d.RoC, d.Def)) {
    char S[160];
    std::snprintf(S, sizeof S,
                  "its desired conic of constant %g and radius of curvature %g does not reach "
                  "the mirror's edge",
                  d.Def, d.RoC);
    reason = S;
    return false;
  }
  return true;
}

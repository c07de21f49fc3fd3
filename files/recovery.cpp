/*
 * Keeps a changed test as a new file below the working folder, or below the home folder when the
 * first try yields no path. The text is built once and both tries share one routine, which opens
 * the base, then the store folder inside it, and returns the full path. An empty path means
 * failure.
 */
#include "files/recovery.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/store.h"
#include "files/testfile.h"
#include "files/testname.h"
#include "platform/disk.h"

namespace {

const std::string Unsaved = std::string(StoreFolder) + "/unsaved";

// The absolute path of the folder `base` ("." or the home folder).
std::string absolute(const char* base) {
  if (base[0] == '/') return base;
  char here[4096];
  return getcwd(here, sizeof here) != nullptr ? here : base;
}

// Writes the copy below `base`; the path of the copy, or empty.
std::string write_below(const char* base, const std::string& stem, const std::string& text) {
  int top = OpenGivenFolder(base);
  if (top < 0) return "";
  int dir = OpenFolder(top, Unsaved);
  CloseFolder(top);
  if (dir < 0) return "";
  std::string name = WriteNewFile(dir, stem + "-" + TimeStamp(std::time(nullptr)), text);
  CloseFolder(dir);
  if (name.empty()) return "";
  std::string where = absolute(base);
  // The root is dropped before joining, so that a base of "/" gives "/.velmar/unsaved/..." and not
  // a double slash.
  return (where == "/" ? "" : where) + "/" + Unsaved + "/" + name;
}

}  // namespace

bool KeepUnsaved(const TestDescription& d, const ScreenState& s) {
  if (s.Modified != 1) return false;
  std::string stem = s.Fname[0] != '\0' ? TestStem(s.Fname) : "unnamed";
  std::string text = TestFileText(d);
  std::string path = write_below(".", stem, text);
  // Taken before the home folder is tried, so a later failure there does not replace the first
  // reason.
  int why = errno;
  const char* home = std::getenv("HOME");
  // A relative HOME is skipped: it would resolve against the working folder.
  if (path.empty() && home != nullptr && home[0] == '/') path = write_below(home, stem, text);
  if (path.empty()) {
    std::fprintf(stderr, "velmar: the changed test %s could not be kept anywhere (%s)\n", s.Fname,
                 std::strerror(why));
    return false;
  }
  std::fprintf(stderr, "velmar: the changed test %s was not saved; it is kept in %s\n", s.Fname,
               path.c_str());
  return true;
}

/*
 * Names and writes the numbered files of the program's folder, and clears out old temporary files.
 * The cleanup visits the working folder, the recovery folder and each test's history folder,
 * applying one rule of prefix, kind and age to all of them.
 */
#include "files/store.h"

#include <vector>

#include "platform/disk.h"

namespace {

constexpr std::time_t StaleAfter = 60;  // seconds

// Number 1 has no suffix: "mirror8" gives mirror8.vlm for 1 and mirror8-3.vlm for 3.
std::string numbered(const std::string& stem, int n) {
  return n == 1 ? stem + ".vlm" : stem + "-" + std::to_string(n) + ".vlm";
}

// Removes the stale temporary files of one open folder.
void remove_stale_in(int dir, std::time_t now) {
  std::vector<std::string> names;
  ListFolderAt(dir, &names);
  for (const std::string& name : names) {
    if (name.rfind(TempPrefix, 0) != 0) continue;
    FileFacts f = LookAt(name.c_str(), false, dir);
    // A file exactly 60 seconds old stays, as does one dated in the future, whose age is negative.
    if (f.kind == FileKind::Regular && now - f.modified.tv_sec > StaleAfter) RemoveFile(name.c_str(), dir);
  }
}

}  // namespace

std::string TimeStamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char s[32];
  std::strftime(s, sizeof s, "%Y%m%d-%H%M%S", &local);
  return s;
}

std::string WriteNewFile(int dir, const std::string& stem, const std::string& bytes, int first) {
  return WriteNumberedFile(dir, [&](int n) { return numbered(stem, n); }, bytes, first);
}

void RemoveStaleTempFiles() {
  std::time_t now = std::time(nullptr);
  int here = OpenFolder(AT_FDCWD, "", false);
  if (here < 0) return;
  remove_stale_in(here, now);
  // Both store folders are opened relative to `here`, which must therefore stay open until the
  // history folder has been tried.
  int unsaved = OpenFolder(here, std::string(StoreFolder) + "/unsaved", false);
  if (unsaved >= 0) remove_stale_in(unsaved, now);
  CloseFolder(unsaved);
  int history = OpenFolder(here, std::string(StoreFolder) + "/history", false);
  CloseFolder(here);
  if (history < 0) return;
  std::vector<std::string> tests;
  ListFolderAt(history, &tests);
  for (const std::string& test : tests) {
    int dir = OpenFolder(history, test, false);
    if (dir >= 0) remove_stale_in(dir, now);
    CloseFolder(dir);
  }
  CloseFolder(history);
}

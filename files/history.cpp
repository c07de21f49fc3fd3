#include "files/history.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/store.h"

namespace {

constexpr std::size_t StampLen = 15;  // YYYYmmdd-HHMMSS

// An entry's place in the history: its time stamp, then its number.
struct Entry {
  std::string stamp;
  long n = 0;  // 1 for STAMP.vlm, k for STAMP-k.vlm; 0: no entry
  std::string name;
};

bool later(const Entry& a, const Entry& b) {
  return a.stamp != b.stamp ? a.stamp > b.stamp : a.n > b.n;
}

// Reads an entry's name; false for any other name.
bool parse_entry(const char* name, Entry* e) {
  std::size_t len = std::strlen(name);
  if (len < StampLen + 4 || std::strcmp(name + len - 4, ".vlm") != 0) return false;
  for (std::size_t i = 0; i < StampLen; i++)
    if (i == 8 ? name[i] != '-' : !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  long n = 1;
  std::size_t rest = len - 4 - StampLen;
  if (rest > 0) {
    if (rest < 2 || rest > 6 || name[StampLen] != '-') return false;
    n = 0;
    for (std::size_t i = StampLen + 1; i < len - 4; i++) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
      n = n * 10 + (name[i] - '0');
    }
    if (n < 2) return false;
  }
  e->stamp.assign(name, StampLen);
  e->n = n;
  e->name = name;
  return true;
}

Entry newest_entry(int dir) {
  Entry best;
  int fd = dup(dir);
  if (fd < 0) return best;
  DIR* d = fdopendir(fd);
  if (d == nullptr) {
    close(fd);
    return best;
  }
  while (const dirent* de = readdir(d)) {
    Entry e;
    if (parse_entry(de->d_name, &e) && (best.n == 0 || later(e, best))) best = e;
  }
  closedir(d);
  return best;
}

void report(const std::string& stem, const char* why) {
  std::fprintf(stderr, "velmar: the history of %s could not be written (%s); the save goes on\n",
               stem.c_str(), why);
}

// The stem names a folder of the history: a plain name.
bool usable_stem(const std::string& stem) {
  return !stem.empty() && stem != "." && stem != ".." && stem.find('/') == std::string::npos;
}

}  // namespace

void KeepReplacedVersion(const char* fname, const char* path) {
  std::string bytes;
  if (ReadRegularFile(AT_FDCWD, path, true, &bytes))
    KeepVersion(fname, bytes);
  else
    report(TestStem(fname), "the file replaced cannot be read");
}

void KeepVersion(const char* fname, const std::string& bytes) {
  std::string stem = TestStem(fname);
  if (!usable_stem(stem)) {
    report(stem, "not a plain name");
    return;
  }
  int dir = OpenFolder(AT_FDCWD, std::string(StoreFolder) + "/history/" + stem);
  if (dir < 0) {
    report(stem, std::strerror(errno));
    return;
  }
  Entry newest = newest_entry(dir);
  std::string held;
  bool same = newest.n != 0 && ReadRegularFile(dir, newest.name.c_str(), false, &held) && held == bytes;
  if (!same) {
    // A clock set back never gives a name before the newest entry's.
    std::string stamp = TimeStamp(std::time(nullptr));
    int first = 1;
    if (newest.n != 0 && stamp <= newest.stamp) {
      stamp = newest.stamp;
      first = static_cast<int>(newest.n) + 1;
    }
    if (WriteNewFile(dir, stamp, bytes, first).empty()) report(stem, std::strerror(errno));
  }
  close(dir);
}

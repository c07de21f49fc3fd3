// Directory search: the ordinary files of the current directory with one
// extension, oldest first, so that the order matches the creation order in
// which the files of a test folder used to be listed.  Of more files than
// the table holds, the newest are kept: those are the tests in use.
#include "platform/dirsearch.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>

namespace {

// A name the panel can show: no control characters.
bool printable(const char* name) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
    if (*p < 0x20 || *p == 0x7f) return false;
  return true;
}

bool has_extension(const char* name, const char* ext) {
  std::size_t n = std::strlen(name), e = std::strlen(ext);
  return n > e && strcasecmp(name + n - e, ext) == 0;
}

// Oldest modification first; equal times by name.
bool earlier(const timespec& a, const char* an, const timespec& b, const char* bn) {
  if (a.tv_sec != b.tv_sec) return a.tv_sec < b.tv_sec;
  if (a.tv_nsec != b.tv_nsec) return a.tv_nsec < b.tv_nsec;
  return std::strcmp(an, bn) < 0;
}

}  // namespace

int find_files_by_ext(const char* ext, char (*names)[NameLen], int max) {
  if (max > MaxVlm) max = MaxVlm;
  if (max <= 0) return 0;
  DIR* dir = opendir(".");
  if (dir == nullptr) return 0;
  // names[0..count) is kept in order; times[] runs beside it.  When the
  // table is full, the oldest name gives way to a newer one.
  timespec times[MaxVlm];
  int count = 0;
  while (const dirent* e = readdir(dir)) {
    const char* name = e->d_name;
    if (name[0] == '.' || std::strlen(name) >= static_cast<std::size_t>(NameLen)) continue;
    if (!has_extension(name, ext) || !printable(name)) continue;
    struct stat st;
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const timespec when = st.st_mtim;
    if (count == max) {
      if (!earlier(times[0], names[0], when, name)) continue;
      std::memmove(times, times + 1, sizeof times[0] * (count - 1));
      std::memmove(names, names + 1, sizeof names[0] * (count - 1));
      --count;
    }
    int at = count++;
    while (at > 0 && earlier(when, name, times[at - 1], names[at - 1])) {
      times[at] = times[at - 1];
      std::memcpy(names[at], names[at - 1], NameLen);
      --at;
    }
    times[at] = when;
    std::strcpy(names[at], name);
  }
  closedir(dir);
  return count;
}

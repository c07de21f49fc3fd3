#include "files/testname.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool IsPlainName(const char* name) {
  if (name[0] == '\0' || name[0] == '.') return false;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::FILE* OpenOrdinaryFile(const char* path, bool* irregular, std::time_t* date) {
  *irregular = false;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *irregular = true;
    close(fd);
    return nullptr;
  }
  *date = st.st_mtime;
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = fdopen(fd, "r");
  if (f == nullptr) {
    int saved = errno;
    close(fd);
    errno = saved;
  }
  return f;
}

std::FILE* OpenTestFile(const char* name) {
  if (name[0] == '\0' || std::strchr(name, '/') != nullptr) return nullptr;
  bool irregular;
  std::time_t date;
  return OpenOrdinaryFile(name, &irregular, &date);
}

namespace {

// Replaces `name` by the spelling of the one ordinary file of the current
// directory that has it in another case; leaves it when there is none.
void TakeSpellingOfFile(char* name) {
  DIR* dir = opendir(".");
  if (dir == nullptr) return;
  int found = 0;
  char spelling[256] = {};
  std::size_t n = std::strlen(name);
  while (dirent* e = readdir(dir)) {
    struct stat st;
    if (std::strlen(e->d_name) != n || strcasecmp(e->d_name, name) != 0) continue;
    if (stat(e->d_name, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    found++;
    std::memcpy(spelling, e->d_name, n + 1);
  }
  closedir(dir);
  if (found == 1) std::memcpy(name, spelling, n + 1);
}

// The errors of a file creation that the folder, not the name, causes.
bool FolderRefused(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

}  // namespace

NameState CheckTestName(char* name) {
  if (!IsPlainName(name)) return NameState::Invalid;
  struct stat st;
  if (lstat(name, &st) != 0 && errno == ENOENT) TakeSpellingOfFile(name);
  if (lstat(name, &st) == 0) {
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return NameState::Invalid;
    std::FILE* f = OpenTestFile(name);
    if (f == nullptr) return NameState::Unreadable;
    std::fclose(f);
    return NameState::Exists;
  }
  if (errno != ENOENT) return NameState::Invalid;
  // Only a file made here, never an existing one, is removed again.
  int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
  if (fd < 0) return FolderRefused(errno) ? NameState::FolderUnwritable : NameState::Invalid;
  close(fd);
  unlink(name);
  return NameState::Free;
}

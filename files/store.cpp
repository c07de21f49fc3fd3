#include "files/store.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Larger than any test file; a bigger file is not read whole.
constexpr off_t MaxRead = 16 << 20;
constexpr int MaxSuffix = 100000;
constexpr std::time_t StaleAfter = 60;  // seconds

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens the folder `part` of `at` without making it.
int open_part(int at, const std::string& part) { return openat(at, part.c_str(), FolderFlags); }

// A temporary name of this process that nobody else uses.
std::string temp_name() {
  static std::atomic<unsigned> counter{0};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char s[64];
  std::snprintf(s, sizeof s, "%s%ld-%ld-%u", TempPrefix, static_cast<long>(getpid()),
                static_cast<long>(now.tv_nsec), counter++);
  return s;
}

std::string numbered(const std::string& stem, int n) {
  return n == 1 ? stem + ".vlm" : stem + "-" + std::to_string(n) + ".vlm";
}

// True for the errors of a file system that has no hard links (a fresh
// file cannot have too many).
bool no_hard_links(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

// Gives the complete file `temp` the name `name` unless that is taken.  A
// hard link does it in one step; where the file system has none, the name
// is looked at first.
bool take_name(int dir, const std::string& temp, const std::string& name) {
  if (linkat(dir, temp.c_str(), dir, name.c_str(), 0) == 0) return true;
  if (!no_hard_links(errno)) return false;
  struct stat st;
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  return renameat(dir, temp.c_str(), dir, name.c_str()) == 0;
}

// Writes all of `bytes` to the file descriptor; false on any failure.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Calls fn with the name of every entry of the open folder `dir`, which
// stays open.
template <class F>
void each_entry(int dir, F fn) {
  int fd = dup(dir);
  if (fd < 0) return;
  DIR* d = fdopendir(fd);
  if (d == nullptr) {
    close(fd);
    return;
  }
  while (const dirent* e = readdir(d)) fn(e->d_name);
  closedir(d);
}

// Removes the stale temporary files of one open folder.
void remove_stale_in(int dir, std::time_t now) {
  each_entry(dir, [&](const char* name) {
    if (std::strncmp(name, TempPrefix, std::strlen(TempPrefix)) != 0) return;
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return;
    if (now - st.st_mtime > StaleAfter) unlinkat(dir, name, 0);
  });
}

// Calls fn with every sub-folder of the open folder `dir`.
template <class F>
void each_subfolder(int dir, F fn) {
  each_entry(dir, [&](const char* name) {
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return;
    int sub = open_part(dir, name);
    if (sub < 0) return;
    fn(sub);
    close(sub);
  });
}

}  // namespace

std::string TimeStamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char s[32];
  std::strftime(s, sizeof s, "%Y%m%d-%H%M%S", &local);
  return s;
}

std::string TestStem(const char* fname) {
  std::string s = fname;
  if (s.size() > 4 && strcasecmp(s.c_str() + s.size() - 4, ".vlm") == 0) s.resize(s.size() - 4);
  return s;
}

int OpenFolder(int at, const std::string& path) {
  int cur = at;
  std::size_t from = 0;
  while (from < path.size()) {
    std::size_t slash = path.find('/', from);
    std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    from = slash == std::string::npos ? path.size() : slash + 1;
    int next = open_part(cur, part);
    if (next < 0 && errno == ENOENT && (mkdirat(cur, part.c_str(), 0777) == 0 || errno == EEXIST))
      next = open_part(cur, part);
    int saved = errno;
    if (cur != at) close(cur);
    errno = saved;
    if (next < 0) return -1;
    cur = next;
  }
  return cur == at ? dup(at) : cur;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}


std::string WriteNewFile(int dir, const std::string& stem, const std::string& bytes, int first) {
  std::string temp = temp_name();
  int fd = openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return "";
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  std::string name;
  for (int n = first; ok && name.empty() && n <= MaxSuffix; n++) {
    if (take_name(dir, temp, numbered(stem, n)))
      name = numbered(stem, n);
    else if (errno != EEXIST)
      ok = false;
  }
  int saved = errno;
  unlinkat(dir, temp.c_str(), 0);  // gone already when it was renamed
  if (!name.empty()) fsync(dir);
  errno = saved;
  return name;
}

bool ReadRegularFile(int dir, const char* name, bool follow, std::string* bytes) {
  int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
  int fd = openat(dir, name, flags);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxRead;
  bytes->clear();
  char buf[8192];
  while (ok) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || static_cast<off_t>(bytes->size()) + n > MaxRead) ok = false;
    if (n <= 0) break;
    bytes->append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  return ok;
}

void SyncFolder(const char* path) {
  int fd = open(path, FolderFlags & ~O_NOFOLLOW);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

void RemoveStaleTempFiles() {
  std::time_t now = std::time(nullptr);
  int here = open(".", FolderFlags & ~O_NOFOLLOW);
  if (here < 0) return;
  remove_stale_in(here, now);
  int store = open_part(here, StoreFolder);
  close(here);
  if (store < 0) return;
  if (int unsaved = open_part(store, "unsaved"); unsaved >= 0) {
    remove_stale_in(unsaved, now);
    close(unsaved);
  }
  if (int history = open_part(store, "history"); history >= 0) {
    each_subfolder(history, [&](int test) { remove_stale_in(test, now); });
    close(history);
  }
  close(store);
}

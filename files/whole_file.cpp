#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/store.h"

namespace {

// The folder part of a path: "." for a bare name.
std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file the new text replaces: `path`, or the file its symlink points
// to, so that the link stays a link.  False, errno set, when path stands
// for something that is no file to replace: a folder, a pipe, a device, a
// link to nothing or a loop.
bool find_target(const char* path, std::string* target, struct stat* st, bool* exists) {
  *target = path;
  *exists = false;
  if (lstat(path, st) != 0) return errno == ENOENT;
  if (S_ISLNK(st->st_mode)) {
    char* real = realpath(path, nullptr);
    if (real == nullptr) return false;
    *target = real;
    std::free(real);
    if (stat(target->c_str(), st) != 0) return false;
  }
  *exists = true;
  if (S_ISREG(st->st_mode)) return true;
  errno = S_ISDIR(st->st_mode) ? EISDIR : EINVAL;
  return false;
}

// Gives the complete new file the name `path`: over the old file, or only
// where there is none.
WriteResult take_name(const char* temp, const char* path, Existing existing) {
  if (existing == Existing::Replace)
    return std::rename(temp, path) == 0 ? WriteResult::Written : WriteResult::Failed;
  if (link(temp, path) == 0) {
    unlink(temp);
    return WriteResult::Written;
  }
  return errno == EEXIST ? WriteResult::Exists : WriteResult::Failed;
}

}  // namespace

WriteResult WriteWholeFile(const char* path, Existing existing,
                           const std::function<bool(std::FILE*)>& body,
                           const std::function<void(const char* replaced)>& before_replace) {
  struct stat old;
  if (existing == Existing::Keep && lstat(path, &old) == 0) return WriteResult::Exists;
  std::string target;
  bool exists = false;
  if (!find_target(path, &target, &old, &exists)) return WriteResult::Failed;
  // A file the user made read-only stays as it is.
  if (exists && (old.st_mode & 0222) == 0) {
    errno = EACCES;
    return WriteResult::Failed;
  }
  mode_t mode = exists ? (old.st_mode & 07777) : NewFileMode();
  const std::string folder = folder_of(target);
  std::string temp = folder + "/" + TempPrefix + "XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return WriteResult::Failed;
  std::FILE* f = fdopen(fd, "w");
  if (f == nullptr) {
    close(fd);
    unlink(temp.c_str());
    return WriteResult::Failed;
  }
  bool ok = fchmod(fd, mode) == 0;
  ok = ok && body(f);
  ok = ok && std::fflush(f) == 0 && !std::ferror(f);
  ok = ok && fsync(fd) == 0;
  ok = (std::fclose(f) == 0) && ok;
  if (ok && exists && before_replace) before_replace(target.c_str());
  WriteResult result = ok ? take_name(temp.c_str(), target.c_str(), existing) : WriteResult::Failed;
  int saved = errno;
  if (result != WriteResult::Written) unlink(temp.c_str());
  if (result == WriteResult::Written) SyncFolder(folder.c_str());
  errno = saved;
  return result;
}

#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The permission bits a newly created file would get.
mode_t new_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The new file's name: in the folder of `path`.
std::string temp_template(const char* path) {
  const char* slash = std::strrchr(path, '/');
  std::string folder = slash != nullptr ? std::string(path, slash + 1) : std::string();
  return folder + ".velmar-save-XXXXXX";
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
                           const std::function<bool(std::FILE*)>& body) {
  struct stat old;
  if (existing == Existing::Keep && lstat(path, &old) == 0) return WriteResult::Exists;
  bool exists = existing == Existing::Replace && stat(path, &old) == 0;
  // A file the user made read-only stays as it is.
  if (exists && (old.st_mode & 0222) == 0) return WriteResult::Failed;
  mode_t mode = exists ? (old.st_mode & 07777) : new_file_mode();
  std::string temp = temp_template(path);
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
  WriteResult result = ok ? take_name(temp.c_str(), path, existing) : WriteResult::Failed;
  if (result != WriteResult::Written) unlink(temp.c_str());
  return result;
}

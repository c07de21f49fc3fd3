#include "platform/disk.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

// The file systems of the browser have no syncfs: there each temporary is
// flushed on its own.
#if defined(__EMSCRIPTEN__)
constexpr bool HaveSyncfs = false;
#else
constexpr bool HaveSyncfs = true;
#endif

namespace {

std::atomic<DiskFaultHook> fault_hook{nullptr};

// True, errno set, when the hook fails this operation.
bool injected(DiskOp op) {
  DiskFaultHook hook = fault_hook.load(std::memory_order_relaxed);
  if (hook == nullptr) return false;
  int error = hook(op);
  if (error == 0) return false;
  errno = error;
  return true;
}

// ---- The system's operations, each behind the hook.

int open_at(int dir, const char* name, int flags, mode_t mode = 0) {
  if (injected(DiskOp::Open)) return -1;
  return openat(dir, name, flags | O_CLOEXEC, mode);
}

ssize_t read_some(int fd, char* buf, std::size_t n) {
  if (injected(DiskOp::Read)) return -1;
  return read(fd, buf, n);
}

// Writes all of `bytes`; false, errno set, on any failure.
bool write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t n = bytes.size() - done;
    int saved = errno;
    if (injected(DiskOp::Write)) {
      int error = errno;
      if (n > 1) {
        ssize_t half = write(fd, bytes.data() + done, n / 2);
        static_cast<void>(half);
      }
      errno = error;
      return false;
    }
    errno = saved;
    ssize_t w = write(fd, bytes.data() + done, n);
    if (w < 0 && errno == EINTR) continue;
    if (w == 0) errno = ENOSPC;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

bool sync_file(int fd) { return !injected(DiskOp::Sync) && fsync(fd) == 0; }

// Flushes the whole file system that holds `fd`.
bool sync_file_system(int fd) {
  if (injected(DiskOp::Sync)) return false;
#if defined(__EMSCRIPTEN__)
  return fsync(fd) == 0;
#else
  return syncfs(fd) == 0;
#endif
}

// Closes a file that was written: some file systems report a failed write
// only here.
bool close_written(int fd) {
  if (injected(DiskOp::Close)) {
    close(fd);
    return false;
  }
  return close(fd) == 0;
}

bool rename_at(int dir, const char* from, const char* to) {
  return !injected(DiskOp::Rename) && renameat(dir, from, dir, to) == 0;
}

bool link_at(int dir, const char* from, const char* to) {
  return !injected(DiskOp::Link) && linkat(dir, from, dir, to, 0) == 0;
}

bool unlink_at(int dir, const char* name) { return !injected(DiskOp::Remove) && unlinkat(dir, name, 0) == 0; }

bool mkdir_at(int dir, const char* name) { return !injected(DiskOp::MakeFolder) && mkdirat(dir, name, 0777) == 0; }

bool stat_at(int dir, const char* name, bool follow, struct stat* st) {
  return !injected(DiskOp::Status) && fstatat(dir, name, st, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

bool stat_fd(int fd, struct stat* st) { return !injected(DiskOp::Status) && fstat(fd, st) == 0; }

bool chmod_fd(int fd, mode_t mode) { return !injected(DiskOp::Attributes) && fchmod(fd, mode) == 0; }

// The path with every link and "." or ".." resolved; empty, errno set, when
// it cannot be.
std::string resolved(const std::string& path) {
  if (injected(DiskOp::Status)) return "";
  char* real = realpath(path.c_str(), nullptr);
  std::string r = real != nullptr ? real : "";
  std::free(real);
  return r;
}

// Closes without losing errno.
void close_quietly(int fd) {
  int saved = errno;
  close(fd);
  errno = saved;
}

// ---- Helpers

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY;
constexpr int MaxNumbered = 100000;
constexpr std::size_t HeadBytes = 512;

FileKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISLNK(mode)) return FileKind::Link;
  return FileKind::Other;
}

FileFacts facts_of(const struct stat& st) {
  FileFacts f;
  f.kind = kind_of(st.st_mode);
  f.size = st.st_size;
  f.modified = st.st_mtim;
  f.mode = st.st_mode & 07777;
  f.device = st.st_dev;
  f.inode = st.st_ino;
  return f;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

// True when the resolved `target` lies in the folder of `path` (or below).
bool inside_own_folder(const std::string& path, const std::string& target) {
  std::string root = resolved(FolderOf(path));
  if (root.empty()) return false;
  return root == "/" || target.compare(0, root.size() + 1, root + "/") == 0;
}

// A temporary name of this process that nobody else uses.
std::string temp_name() {
  static std::atomic<unsigned> counter{0};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char s[80];
  std::snprintf(s, sizeof s, "%s%ld-%ld-%u", TempPrefix, static_cast<long>(getpid()),
                static_cast<long>(now.tv_nsec), counter++);
  return s;
}

// Creates a fresh temporary in the open folder `dir`; its fd, or -1.
int create_temp(int dir, std::string* name) {
  for (int attempt = 0; attempt < 8; attempt++) {
    *name = temp_name();
    int fd = open_at(dir, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// True for the errors of a file system that has no hard links (a fresh
// file cannot have too many).
bool no_hard_links(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

// Gives the complete file `temp` of `dir` the name `name` unless that is
// taken (EEXIST).  A hard link does it in one step; where the file system
// has none, the name is looked at first.  The temporary is gone after.
bool take_free_name(int dir, const std::string& temp, const std::string& name) {
  if (link_at(dir, temp.c_str(), name.c_str())) {
    unlinkat(dir, temp.c_str(), 0);
    return true;
  }
  if (!no_hard_links(errno)) return false;
  struct stat st;
  if (stat_at(dir, name.c_str(), false, &st)) {
    errno = EEXIST;
    return false;
  }
  if (errno != ENOENT) return false;
  return rename_at(dir, temp.c_str(), name.c_str());
}

// Whether the error of a folder's sync only says the file system syncs no
// folders.
bool folder_sync_unsupported(int error) { return error == EINVAL || error == EROFS || error == EBADF; }

// The first bytes of the regular file `path`, for the kind check.
bool read_head(const std::string& path, std::string* head) {
  int fd = open_at(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  head->assign(HeadBytes, '\0');
  std::size_t got = 0;
  bool ok = true;
  while (ok && got < HeadBytes) {
    ssize_t n = read_some(fd, head->data() + got, HeadBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close_quietly(fd);
  head->resize(got);
  return ok;
}

}  // namespace

void SetDiskFaultHook(DiskFaultHook hook) { fault_hook.store(hook, std::memory_order_relaxed); }

// ---- Looking and reading

FileFacts LookAt(const char* name, bool follow, int dir) {
  struct stat st;
  if (!stat_at(dir, name, follow, &st)) return FileFacts{};
  return facts_of(st);
}

ReadStatus ReadWholeFile(const char* name, std::size_t limit, std::string* bytes, FileFacts* facts,
                         int dir, bool follow) {
  bytes->clear();
  int fd = open_at(dir, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    return errno == ELOOP || errno == ENXIO ? ReadStatus::NotRegular : ReadStatus::Failed;
  }
  struct stat st;
  ReadStatus status = ReadStatus::Read;
  if (!stat_fd(fd, &st))
    status = ReadStatus::Failed;
  else if (!S_ISREG(st.st_mode))
    status = ReadStatus::NotRegular;
  else if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > limit)
    status = ReadStatus::TooLarge;
  if (status == ReadStatus::Read && facts != nullptr) *facts = facts_of(st);
  if (status == ReadStatus::Read) bytes->reserve(static_cast<std::size_t>(st.st_size));
  // The file may grow while it is read: never beyond the limit.
  char buf[16384];
  while (status == ReadStatus::Read) {
    ssize_t n = read_some(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) status = ReadStatus::Failed;
    if (n <= 0) break;
    if (bytes->size() + static_cast<std::size_t>(n) > limit)
      status = ReadStatus::TooLarge;
    else
      bytes->append(buf, static_cast<std::size_t>(n));
  }
  if (status != ReadStatus::Read) bytes->clear();
  close_quietly(fd);
  if (status == ReadStatus::TooLarge) errno = EFBIG;
  if (status == ReadStatus::NotRegular) errno = EINVAL;
  return status;
}

namespace {

bool list_open(DIR* d, std::vector<std::string>* names) {
  names->clear();
  rewinddir(d);
  for (;;) {
    errno = 0;
    const dirent* e = readdir(d);
    if (e == nullptr) break;
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names->emplace_back(e->d_name);
  }
  int error = errno;
  closedir(d);
  errno = error;
  return error == 0;
}

}  // namespace

bool ListFolder(const char* path, std::vector<std::string>* names) {
  names->clear();
  if (injected(DiskOp::List)) return false;
  DIR* d = opendir(path);
  return d != nullptr && list_open(d, names);
}

bool ListFolderAt(int dir, std::vector<std::string>* names) {
  names->clear();
  if (injected(DiskOp::List)) return false;
  int fd = dup(dir);
  if (fd < 0) return false;
  DIR* d = fdopendir(fd);
  if (d == nullptr) {
    close_quietly(fd);
    return false;
  }
  return list_open(d, names);
}

// ---- Folders

int OpenFolder(int at, const std::string& path, bool make) {
  int cur = at;
  std::size_t from = 0;
  bool opened = false;
  while (from < path.size()) {
    std::size_t slash = path.find('/', from);
    std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    from = slash == std::string::npos ? path.size() : slash + 1;
    if (part.empty()) continue;
    int next = open_at(cur, part.c_str(), FolderFlags | O_NOFOLLOW);
    if (next < 0 && errno == ENOENT && make && (mkdir_at(cur, part.c_str()) || errno == EEXIST))
      next = open_at(cur, part.c_str(), FolderFlags | O_NOFOLLOW);
    if (opened) close_quietly(cur);
    if (next < 0) return -1;
    cur = next;
    opened = true;
  }
  return opened ? cur : open_at(at, ".", FolderFlags);
}

int OpenGivenFolder(const char* path) { return open_at(AT_FDCWD, path, FolderFlags); }

void CloseFolder(int dir) {
  if (dir >= 0) close_quietly(dir);
}

bool MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); !path.empty(); slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (!part.empty() && part.back() != '/' && !mkdir_at(AT_FDCWD, part.c_str()) && errno != EEXIST)
      return false;
    if (slash == std::string::npos) break;
  }
  FileFacts f = LookAt(path.c_str());
  if (f.kind != FileKind::Folder && f.kind != FileKind::None) errno = ENOTDIR;
  return f.kind == FileKind::Folder;
}

bool SyncFolder(const char* path) {
  int fd = open_at(AT_FDCWD, path, FolderFlags);
  if (fd < 0) return false;
  bool ok = sync_file(fd) || folder_sync_unsupported(errno);
  close_quietly(fd);
  return ok;
}

// ---- Writing

std::string WriteProblem(WriteResult result, int error) {
  switch (result) {
    case WriteResult::Written: return "";
    case WriteResult::Exists: return "it exists";
    case WriteResult::OtherKind: return "a file of another kind has that name";
    case WriteResult::NotAFile: return "not a regular file";
    case WriteResult::LinkOut: return "a link to a file outside its folder";
    case WriteResult::Failed: break;
  }
  return std::strerror(error);
}


namespace {

// What `path` stands for as the writer sees it: the file to replace (the
// path itself or the file its link points to) and its facts when it exists.
WriteResult find_target(const char* path, const WriteRules& rules, std::string* target, struct stat* st,
                        bool* exists) {
  *target = path;
  *exists = false;
  // Written here means: the name can take the new bytes.
  if (!stat_at(AT_FDCWD, path, false, st)) return errno == ENOENT ? WriteResult::Written : WriteResult::Failed;
  if (rules.existing == Existing::Keep) {
    errno = EEXIST;
    return WriteResult::Exists;
  }
  if (S_ISLNK(st->st_mode)) {
    *target = resolved(path);
    if (target->empty()) return errno == ENOENT || errno == ELOOP ? WriteResult::NotAFile : WriteResult::Failed;
    if (!rules.links_anywhere && !inside_own_folder(path, *target)) {
      errno = EXDEV;
      return WriteResult::LinkOut;
    }
    if (!stat_at(AT_FDCWD, target->c_str(), true, st)) return WriteResult::Failed;
  }
  *exists = true;
  if (S_ISREG(st->st_mode)) return WriteResult::Written;
  errno = S_ISDIR(st->st_mode) ? EISDIR : EINVAL;
  return WriteResult::NotAFile;
}

// What stands at `path` for the writer: Written when the new bytes may
// replace it (or take a free name).
WriteResult check_target(const char* path, const WriteRules& rules, WriteBatch::Pending* p, struct stat* old) {
  WriteResult found = find_target(path, rules, &p->target, old, &p->exists);
  if (found != WriteResult::Written) return found;
  if (p->exists && (old->st_mode & 0222) == 0) {
    errno = EACCES;  // a file the user made read-only stays as it is
    return WriteResult::Failed;
  }
  if (p->exists && rules.replaces) {
    std::string head;
    if (!read_head(p->target, &head)) return WriteResult::Failed;
    if (!rules.replaces(head)) {
      errno = EEXIST;
      return WriteResult::OtherKind;
    }
  }
  return WriteResult::Written;
}

// Checks `path` and writes `bytes` to a temporary beside its target,
// flushed when `sync` is true.
WriteResult prepare(const char* path, std::string_view bytes, const WriteRules& rules, bool sync,
                    WriteBatch::Pending* p) {
  struct stat old;
  WriteResult found = check_target(path, rules, p, &old);
  if (found != WriteResult::Written) return found;
  p->path = path;
  p->folder = FolderOf(p->target);
  p->rules = rules;
  mode_t mode = p->exists ? (old.st_mode & 07777) : NewFileMode();
  int dir = open_at(AT_FDCWD, p->folder.c_str(), FolderFlags);
  if (dir < 0) return WriteResult::Failed;
  int fd = create_temp(dir, &p->temp);
  if (fd < 0) {
    close_quietly(dir);
    return WriteResult::Failed;
  }
  struct stat st;
  bool ok = chmod_fd(fd, mode) && write_all(fd, bytes);
  ok = ok && (!sync || sync_file(fd)) && stat_fd(fd, &st);
  ok = close_written(fd) && ok;
  if (!ok) {
    int saved = errno;
    unlinkat(dir, p->temp.c_str(), 0);
    errno = saved;
  }
  close_quietly(dir);
  if (!ok) return WriteResult::Failed;
  p->synced = sync;
  p->device = st.st_dev;
  return WriteResult::Written;
}

std::string temp_path(const WriteBatch::Pending& p) { return p.folder + "/" + p.temp; }

void remove_temp(const WriteBatch::Pending& p) {
  int saved = errno;
  unlink(temp_path(p).c_str());
  errno = saved;
}

// Gives the complete temporary its name.
WriteResult take_name(const WriteBatch::Pending& p) {
  if (p.exists && p.rules.before_replace) p.rules.before_replace(p.target.c_str());
  std::string temp = temp_path(p);
  if (p.rules.existing == Existing::Replace)
    return rename_at(AT_FDCWD, temp.c_str(), p.target.c_str()) ? WriteResult::Written : WriteResult::Failed;
  if (take_free_name(AT_FDCWD, temp, p.target)) return WriteResult::Written;
  return errno == EEXIST ? WriteResult::Exists : WriteResult::Failed;
}

}  // namespace

WriteResult CheckTarget(const char* path, const WriteRules& rules) {
  WriteBatch::Pending p;
  struct stat old;
  return check_target(path, rules, &p, &old);
}

WriteBatch::~WriteBatch() {
  for (const Pending& p : pending_) remove_temp(p);
}

WriteResult WriteBatch::Add(const char* path, std::string_view bytes, const WriteRules& rules) {
  return add(path, bytes, rules, !HaveSyncfs);
}

WriteResult WriteBatch::add(const char* path, std::string_view bytes, const WriteRules& rules, bool sync) {
  Pending p;
  WriteResult r = prepare(path, bytes, rules, sync, &p);
  if (r != WriteResult::Written) return r;
  pending_.push_back(std::move(p));
  pending_bytes_ += bytes.size();
  return r;
}

std::vector<WriteBatch::Outcome> WriteBatch::Commit() {
  std::vector<Outcome> out;
  for (const Pending& p : pending_) out.push_back({p.path, WriteResult::Written, 0});
  auto fail = [&](std::size_t i, WriteResult r) {
    if (out[i].result != WriteResult::Written) return;
    out[i].result = r;
    out[i].error = errno;
  };
  // The bytes of every temporary on the disk: one sync of each file system.
  std::map<dev_t, bool> devices;
  for (const Pending& p : pending_)
    if (!p.synced) devices.emplace(p.device, false);
  for (auto& [device, synced] : devices) {
    for (const Pending& p : pending_) {
      if (p.synced || p.device != device) continue;
      int fd = open_at(AT_FDCWD, p.folder.c_str(), FolderFlags);
      synced = fd >= 0 && sync_file_system(fd);
      if (fd >= 0) close_quietly(fd);
      break;
    }
    if (!synced)
      for (std::size_t i = 0; i < pending_.size(); i++)
        if (!pending_[i].synced && pending_[i].device == device) fail(i, WriteResult::Failed);
  }
  // Each name, then each folder once.
  std::map<std::string, std::vector<std::size_t>> folders;
  for (std::size_t i = 0; i < pending_.size(); i++) {
    if (out[i].result == WriteResult::Written) fail(i, take_name(pending_[i]));
    if (out[i].result == WriteResult::Written)
      folders[pending_[i].folder].push_back(i);
    else
      remove_temp(pending_[i]);
  }
  for (const auto& [folder, written] : folders)
    if (!SyncFolder(folder.c_str()))
      for (std::size_t i : written) fail(i, WriteResult::Failed);
  pending_.clear();
  pending_bytes_ = 0;
  return out;
}

WriteResult WriteWholeFile(const char* path, std::string_view bytes, const WriteRules& rules) {
  // One file: flushed on its own, cheaper than a sync of its file system.
  WriteBatch batch;
  WriteResult r = batch.add(path, bytes, rules, true);
  if (r != WriteResult::Written) return r;
  WriteBatch::Outcome o = batch.Commit()[0];
  errno = o.error;
  return o.result;
}

std::string WriteNumberedFile(int dir, const std::function<std::string(int)>& name_of,
                              std::string_view bytes, int first) {
  std::string temp;
  int fd = create_temp(dir, &temp);
  if (fd < 0) return "";
  bool ok = chmod_fd(fd, NewFileMode()) && write_all(fd, bytes) && sync_file(fd);
  ok = close_written(fd) && ok;
  std::string name;
  for (int n = first; ok && name.empty() && n < first + MaxNumbered; n++) {
    std::string candidate = name_of(n);
    if (take_free_name(dir, temp, candidate))
      name = candidate;
    else if (errno != EEXIST)
      ok = false;
  }
  int saved = errno;
  unlinkat(dir, temp.c_str(), 0);  // gone already once it took a name
  errno = saved;
  if (!name.empty() && !sync_file(dir) && !folder_sync_unsupported(errno)) return "";
  return name;
}

// ---- Other operations

bool RemoveFile(const char* name, int dir) { return unlink_at(dir, name); }

int TryCreate(const char* path) {
  int fd = open_at(AT_FDCWD, path, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_NOFOLLOW, 0666);
  if (fd < 0) return errno;
  close(fd);
  return unlink_at(AT_FDCWD, path) ? 0 : errno;
}

bool SetModified(const char* path, std::time_t when) {
  if (injected(DiskOp::Attributes)) return false;
  timespec times[2] = {{when, 0}, {when, 0}};
  return utimensat(AT_FDCWD, path, times, 0) == 0;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The one way to the disk.  Every file the program reads, writes, lists or
// removes goes through these functions, and nothing else calls the system's
// file operations.  Two guarantees hold for every caller:
//   - a file is read only when it is a regular file no larger than the
//     caller says, so that a pipe, a device or a huge file never holds the
//     program;
//   - a file is written whole: it holds its old bytes or the new ones, never
//     part, and a pipe, a device or a folder of that name is never written.
// Each system operation first asks the fault hook, so that a test can make
// any single one of them fail as a full disk, a read-only folder or a lost
// device would.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---- The fault hook

// The kinds of system operation, as the hook sees them.
enum class DiskOp {
  Open,        // opening or creating a file or a folder
  Read,        // reading bytes
  Write,       // writing bytes
  Sync,        // flushing a file, a folder or a file system to the disk
  Close,       // closing a written file (where some file systems report errors)
  Rename,      // giving a complete file its name over an old one
  Link,        // giving a complete file a name that must be free
  Remove,      // removing a file
  List,        // reading a folder's entries
  MakeFolder,  // making a folder
  Status,      // looking at what a name stands for
  Attributes,  // setting a file's permissions or modification time
};

// Called before every operation: 0 lets it run, an errno value makes it
// fail with that error instead.  A failed Write first writes half of its
// bytes, as a disk that fills midway does.
using DiskFaultHook = int (*)(DiskOp op);

// Sets the hook (null: none, the default).  For tests.
void SetDiskFaultHook(DiskFaultHook hook);

// ---- Looking and reading

enum class FileKind { None, Regular, Folder, Link, Other };  // Other: a pipe, a device, a socket

// What a name stands for.  kind None when there is nothing of that name or
// it cannot be looked at (errno then says which).
struct FileFacts {
  FileKind kind = FileKind::None;
  std::int64_t size = 0;
  timespec modified{};
  mode_t mode = 0;     // permission bits
  dev_t device = 0;
  ino_t inode = 0;     // with device, the file itself, whatever its names
};

// What `name` of the open folder `dir` (AT_FDCWD: the working folder)
// stands for; a symlink is followed when `follow` is true.
FileFacts LookAt(const char* name, bool follow = true, int dir = AT_FDCWD);

enum class ReadStatus {
  Read,
  Missing,     // no file of that name
  NotRegular,  // a folder, a pipe, a device (or a link, when links are not followed)
  TooLarge,    // larger than the limit: refused by its size, nothing read
  Failed,      // could not be opened or read (errno says why)
};

// Reads the whole of the regular file `name` of `dir` into `bytes`, never
// waiting on a pipe or a device, when it holds at most `limit` bytes.
// `facts`, when given, receives what the file was.
ReadStatus ReadWholeFile(const char* name, std::size_t limit, std::string* bytes,
                         FileFacts* facts = nullptr, int dir = AT_FDCWD, bool follow = true);

// The names of the entries of the folder at `path` (or of the open folder
// `dir`), "." and ".." left out, in the order the system gives them.
// False, errno set, when it cannot be read.
bool ListFolder(const char* path, std::vector<std::string>* names);
bool ListFolderAt(int dir, std::vector<std::string>* names);

// ---- Folders

// Opens the folder `path` below the open folder `at` ("a/b" is a, then b),
// making each part that is missing when `make` is true.  No part may be a
// symlink, so that a link planted there cannot send the files elsewhere.
// -1 with errno set when that fails; close the result with CloseFolder.
int OpenFolder(int at, const std::string& path, bool make = true);
void CloseFolder(int dir);

// Opens the folder at `path` as the user gave it, links followed (the home
// folder, the working folder); -1 with errno set when that fails.
int OpenGivenFolder(const char* path);

// The folder part of a path: "." for a bare name, "/" at the root.
std::string FolderOf(const std::string& path);

// Makes the folder `path` and every missing folder above it, as mkdir -p
// does; true when it is a folder afterwards.
bool MakeFolders(const std::string& path);

// Syncs the folder, so that the names given in it survive a power loss.
// False, errno set, when the disk refused.
bool SyncFolder(const char* path);

// ---- Writing

// Every file is first written under a name beginning with this, in the
// folder where it is to stand, and renamed or linked into place when all of
// it is on the disk.
constexpr const char* TempPrefix = ".velmar-save-";

enum class Existing {
  Replace,  // an existing file is replaced, its permission bits kept
  Keep,     // an existing file is never touched
};

enum class WriteResult {
  Written,
  Exists,     // Existing::Keep, and the name is taken
  OtherKind,  // an existing file that the rules' `replaces` refuses
  NotAFile,   // the name stands for a folder, a pipe, a device or a link to nothing
  LinkOut,    // a symlink to a file outside its own folder, not followed
  Failed,     // the disk refused (errno says why); the old file is untouched
};

struct WriteRules {
  Existing existing = Existing::Replace;
  // A symlink is followed wherever it points (a test file kept elsewhere);
  // otherwise only to a file of its own folder (LinkOut).
  bool links_anywhere = false;
  // When given, an existing file is replaced only when it begins with bytes
  // that this accepts (up to the first 512): an output never replaces a
  // file of another kind.
  std::function<bool(std::string_view head)> replaces;
  // When given, called with the file about to be replaced once the new
  // bytes are complete, just before they take its name.
  std::function<void(const char* replaced)> before_replace;
};

// A phrase for a result other than Written: "not a regular file", or the
// system's text of `error` for Failed.
std::string WriteProblem(WriteResult result, int error);

// Writes `bytes` to a new file beside `path` that takes the name once all
// of it is on the disk; the folder is then synced.  A symlink stays one:
// the file it points to is replaced, in its own folder.  A file the user
// made read-only is never replaced (Failed, EACCES).  errno is set for
// every result but Written.
WriteResult WriteWholeFile(const char* path, std::string_view bytes, const WriteRules& rules = {});

// What a write to `path` would meet, without writing: Written when nothing
// that stands there forbids it (the disk may still refuse: Failed means
// only that the look itself failed, errno set).
WriteResult CheckTarget(const char* path, const WriteRules& rules = {});

// Many files written whole that become durable together: each is written
// to its temporary at once, then Commit makes them all durable with one
// sync of each file system, gives each its name and syncs each folder once.
// A batch interrupted at any point leaves every file with its old bytes or
// its new ones.  Temporaries that were never committed are removed.
class WriteBatch {
 public:
  WriteBatch() = default;
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;
  ~WriteBatch();

  // Checks `path` as WriteWholeFile does and writes its temporary; Written
  // means the name is taken at Commit.  errno is set for any other result.
  WriteResult Add(const char* path, std::string_view bytes, const WriteRules& rules = {});

  struct Outcome {
    std::string path;
    WriteResult result;
    int error;  // errno of a result other than Written
  };
  // Gives every added file its name; the outcome of each, in the order
  // added.  The batch is empty afterwards.
  std::vector<Outcome> Commit();

  std::size_t size() const { return pending_.size(); }
  std::size_t bytes() const { return pending_bytes_; }

  // An added file whose temporary waits for its name.
  struct Pending {
    std::string path;    // as given
    std::string target;  // the file that takes the new bytes: path, or where its link points
    std::string folder;  // the target's folder
    std::string temp;    // the temporary's name in that folder
    bool exists = false;
    bool synced = false;  // the temporary is on the disk already
    dev_t device = 0;
    WriteRules rules;
  };

 private:
  friend WriteResult WriteWholeFile(const char*, std::string_view, const WriteRules&);
  WriteResult add(const char* path, std::string_view bytes, const WriteRules& rules, bool sync);
  std::vector<Pending> pending_;
  std::size_t pending_bytes_ = 0;
};

// Writes `bytes` to a new file of the open folder `dir` under the first of
// name_of(first), name_of(first + 1) ... that is free (taken by nobody, not
// even another instance at that moment), synced with its folder.  The
// name, or empty with errno set when nothing could be written.
std::string WriteNumberedFile(int dir, const std::function<std::string(int)>& name_of,
                              std::string_view bytes, int first = 1);

// ---- Other operations

// Removes the file `name` of `dir`; false, errno set, when it cannot be.
bool RemoveFile(const char* name, int dir = AT_FDCWD);

// 0 when a new file can be made under the free name `path`: one is made
// and removed again, and an existing file is never touched.  Otherwise the
// errno of the attempt.
int TryCreate(const char* path);

// Sets the modification time of the file at `path`; false, errno set, when
// it cannot be.
bool SetModified(const char* path, std::time_t when);

// The permission bits a newly created file gets under the umask.
mode_t NewFileMode();

/*
 * Gives tests folders of their own, with helpers to write, read, list and mark the files in them.
 * Folders made here are noted in one list for the process, and its destructor removes them at
 * exit. The fixture and InDirectory change the current directory of the whole process and put the
 * earlier one back afterwards.
 */
#include "tests/support/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The temporary folders of this test process, removed when it ends (not
// when a child forked by a test ends).
struct TempDirs {
  // Taken when the list is built, before main. A forked child inherits a copy of the list, and if
  // it ran the static destructors without this check it would delete folders its parent still
  // uses.
  pid_t owner = getpid();
  std::vector<std::string> dirs;
  ~TempDirs() {
    if (getpid() != owner) return;
    std::error_code ignored;
    for (const std::string& d : dirs) fs::remove_all(d, ignored);
  }
};

// Must stay above own_home: statics of one file are built in order, and OwnHome's constructor
// already adds to this list.
TempDirs temp_dirs;

// The home folder of the tests is a fresh folder of their own: a recovery
// copy that cannot stay beside the tests goes there, not to the user's.
struct OwnHome {
  OwnHome() {
    char tmpl[] = "/tmp/velmar-home-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return;
    temp_dirs.dirs.push_back(tmpl);
    setenv("HOME", tmpl, 1);
  }
};

OwnHome own_home;

std::string current_dir() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

}  // namespace

std::string make_temp_dir() {
  char tmpl[] = "/tmp/velmar-test-XXXXXX";
  char* d = mkdtemp(tmpl);
  if (!d) {
    ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
    return "/tmp";
  }
  temp_dirs.dirs.push_back(d);
  return d;
}

InDirectory::InDirectory(const std::string& dir) : previous(current_dir()) {
  if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
}

InDirectory::~InDirectory() {
  if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous;
}

void InTempDir::SetUp() {
  // Remembered before the change of directory, because TearDown has no other way back.
  home_ = current_dir();
  dir_ = make_temp_dir();
  ASSERT_EQ(chdir(dir_.c_str()), 0) << dir_;
}

void InTempDir::TearDown() {
  // The folder is left before it is removed, so that the process does not stand in a deleted
  // directory. It also stays in the list of temporary folders, where removing it again at exit
  // does no harm.
  ASSERT_EQ(chdir(home_.c_str()), 0) << home_;
  std::error_code error;
  fs::remove_all(dir_, error);
  EXPECT_FALSE(error) << "cannot remove " << dir_ << ": " << error.message();
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string Listing(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 &&
          std::strcmp(e->d_name, ".velmar") != 0)
        names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::string s;
  for (const std::string& n : names) s += n + "\n";
  return s;
}

bool SetImmutable(const std::string& path, bool on) {
  // O_NONBLOCK keeps the open from waiting when the path is a FIFO. Reading rights are enough
  // here, since the flags are changed by ioctl and not by writing.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  // The flags are read first and written back with one bit changed, so that the file's other
  // attributes survive.
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}

std::string SourcePath(const std::string& rel) { return std::string(VELMAR_SOURCE_DIR) + "/" + rel; }

void CopyExample(const std::string& name, const std::string& dir) {
  std::error_code error;
  fs::copy_file(SourcePath("examples/" + name), dir + "/" + name, fs::copy_options::overwrite_existing, error);
  EXPECT_FALSE(error) << "cannot copy examples/" << name << " to " << dir << ": " << error.message();
}

std::string TestText(int nmask) {
  std::string s = ReadBytes(SourcePath("examples/mirror8.vlm"));
  // Everything before the first space is replaced, the rest kept: "3 1 ..." with nmask 5 becomes
  // "5 1 ...". A text with no space, such as the empty one of an unreadable file, makes substr
  // throw std::out_of_range.
  return std::to_string(nmask) + s.substr(s.find(' '));
}

void MakeTest(const std::string& name, long sec, const std::string& text) {
  WriteBytes(name, text);
  // Access and modification time are both set, and only after the write, which would otherwise
  // move the modification time to now.
  timespec times[2] = {{sec, 0}, {sec, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

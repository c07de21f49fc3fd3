#include "app/desktop_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "files/testname.h"
#include "platform/data_dir.h"
#include "platform/disk.h"

namespace {

constexpr const char* FolderName = "Velmar";
constexpr const char* DocumentsKey = "XDG_DOCUMENTS_DIR=";

// Far larger than any user-dirs.dirs (a dozen short lines); a larger one is
// not read.
constexpr std::size_t MaxUserDirsBytes = 64 << 10;

std::string Home() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* pw = getpwuid(getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

std::string ConfigFolder(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return config;
  return home + "/.config";
}

// The absolute path with "." and ".." and doubled slashes resolved as
// written, links not looked at; empty when ".." climbs above the root.
std::string Normal(const std::string& path) {
  std::vector<std::string> parts;
  for (std::size_t from = 1; from <= path.size();) {
    std::size_t slash = std::min(path.find('/', from), path.size());
    std::string part = path.substr(from, slash - from);
    from = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return "";
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  std::string normal;
  for (const std::string& p : parts) normal += "/" + p;
  return normal.empty() ? "/" : normal;
}

// True when `path` is the folder `home` or lies below it.
bool InsideHome(const std::string& path, const std::string& home) {
  return home == "/" || path == home || path.rfind(home + "/", 0) == 0;
}

// The documents folder that a line of user-dirs.dirs names: an absolute
// path, or one beginning with $HOME, in double quotes, that stays inside
// the home folder; empty for any other line.
std::string DocumentsOfLine(const std::string& line, const std::string& home) {
  std::size_t key = line.find(DocumentsKey);
  if (key == std::string::npos || line.find_first_not_of(" \t") != key) return "";
  std::string value = line.substr(key + std::char_traits<char>::length(DocumentsKey));
  if (value.size() < 2 || value.front() != '"' || value.find('"', 1) != value.size() - 1) return "";
  value = value.substr(1, value.size() - 2);
  if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return "";
  // $HOME stands for the home folder only as a whole word: "$HOMEfoo" is
  // no path of it.
  if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) value = home + value.substr(5);
  if (value.empty() || value[0] != '/' || value.find('\\') != std::string::npos) return "";
  value = Normal(value);
  std::string normal_home = Normal(home);
  return !value.empty() && InsideHome(value, normal_home) ? value : "";
}

// The test files of the folder at `path`, by name.
std::vector<std::string> TestsIn(const std::string& path) {
  std::vector<std::string> names, tests;
  ListFolder(path.c_str(), &names);
  for (const std::string& n : names)
    if (IsTestFileName(n.c_str()) && LookAt((path + "/" + n).c_str()).kind == FileKind::Regular)
      tests.push_back(n);
  std::sort(tests.begin(), tests.end());
  return tests;
}

// Copies the example tests installed with the program; the first is the
// most recent, as the load panel lists the most recent first.
void CopyExamples(const std::string& folder) {
  std::string data = installed_data_dir();
  if (data.empty()) return;
  std::string examples = data + "/examples";
  std::time_t now = std::time(nullptr);
  int k = 0;
  for (const std::string& name : TestsIn(examples)) {
    std::string from = examples + "/" + name, to = folder + "/" + name;
    std::string bytes;
    WriteRules fresh;
    fresh.existing = Existing::Keep;
    const char* why = nullptr;
    if (ReadWholeFile(from.c_str(), MaxTestFileBytes, &bytes) != ReadStatus::Read)
      why = "cannot read it";
    else if (WriteResult r = WriteWholeFile(to.c_str(), bytes, fresh); r != WriteResult::Written && r != WriteResult::Exists)
      why = std::strerror(errno);
    else
      SetModified(to.c_str(), now - ++k);
    if (why != nullptr)
      std::fprintf(stderr, "velmar: cannot copy %s to %s: %s\n", from.c_str(), folder.c_str(), why);
  }
}

}  // namespace

std::string DocumentsFolder() {
  std::string home = Home();
  if (home.empty()) return "";
  std::string text, documents;
  std::string path = ConfigFolder(home) + "/user-dirs.dirs";
  if (ReadWholeFile(path.c_str(), MaxUserDirsBytes, &text) == ReadStatus::Read) {
    for (std::size_t from = 0; from < text.size();) {
      std::size_t end = std::min(text.find('\n', from), text.size());
      std::string line = text.substr(from, end - from);
      from = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find('\0') != std::string::npos) continue;
      if (std::string d = DocumentsOfLine(line, home); !d.empty()) documents = d;
    }
  }
  return documents.empty() ? home + "/Documents" : documents;
}

std::string DesktopFolder() {
  std::string documents = DocumentsFolder();
  if (documents.empty()) return "";
  return documents == "/" ? std::string("/") + FolderName : documents + "/" + FolderName;
}

bool EnterDesktopFolder() {
  std::string folder = DesktopFolder();
  if (folder.empty()) {
    std::fputs("velmar: no home folder to work in\n", stderr);
    return false;
  }
  if (!MakeFolders(folder)) {
    std::fprintf(stderr, "velmar: cannot make the folder %s: %s\n", folder.c_str(), std::strerror(errno));
    return false;
  }
  // A folder without a test gets the examples, whenever it is so.
  if (TestsIn(folder).empty()) CopyExamples(folder);
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "velmar: cannot work in %s: %s\n", folder.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

#include "app/desktop_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/data_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* FolderName = "Velmar";
constexpr const char* DocumentsKey = "XDG_DOCUMENTS_DIR=";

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

// The documents folder that a line of user-dirs.dirs names: an absolute
// path, or one beginning with $HOME, in double quotes; empty for any other
// line.
std::string DocumentsOfLine(std::string line, const std::string& home) {
  std::size_t key = line.find(DocumentsKey);
  if (key == std::string::npos || line.find_first_not_of(" \t") != key) return "";
  std::string value = line.substr(key + std::char_traits<char>::length(DocumentsKey));
  if (value.size() < 2 || value.front() != '"' || value.find('"', 1) != value.size() - 1) return "";
  value = value.substr(1, value.size() - 2);
  if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
  if (value.empty() || value[0] != '/' || value.find('\\') != std::string::npos) return "";
  return value;
}

// The example tests, by name; their modification times then make the
// load panel list them in this order.
std::vector<fs::path> Examples() {
  std::vector<fs::path> found;
  std::string data = installed_data_dir();
  std::error_code ec;
  if (data.empty()) return found;
  for (const auto& e : fs::directory_iterator(data + "/examples", ec))
    if (e.path().extension() == ".vlm" && e.is_regular_file(ec)) found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

// Copies the examples; the first is the most recent, as the load panel
// lists the most recent first.
void CopyExamples(const fs::path& folder) {
  auto now = fs::file_time_type::clock::now();
  int k = 0;
  for (const fs::path& example : Examples()) {
    fs::path copy = folder / example.filename();
    std::error_code ec;
    fs::copy_file(example, copy, fs::copy_options::skip_existing, ec);
    if (!ec) fs::last_write_time(copy, now - std::chrono::seconds(++k), ec);
    if (ec)
      std::fprintf(stderr, "velmar: cannot copy %s to %s: %s\n", example.c_str(), folder.c_str(),
                   ec.message().c_str());
  }
}

}  // namespace

std::string DocumentsFolder() {
  std::string home = Home();
  if (home.empty()) return "";
  std::ifstream dirs(ConfigFolder(home) + "/user-dirs.dirs");
  std::string documents;
  for (std::string line; std::getline(dirs, line);)
    if (std::string d = DocumentsOfLine(line, home); !d.empty()) documents = d;
  return documents.empty() ? home + "/Documents" : documents;
}

std::string DesktopFolder() {
  std::string documents = DocumentsFolder();
  return documents.empty() ? "" : documents + "/" + FolderName;
}

bool EnterDesktopFolder() {
  std::string folder = DesktopFolder();
  if (folder.empty()) {
    std::fputs("velmar: no home folder to work in\n", stderr);
    return false;
  }
  std::error_code ec;
  bool first_start = !fs::exists(folder, ec);
  if (first_start && !fs::create_directories(folder, ec)) {
    std::fprintf(stderr, "velmar: cannot make the folder %s: %s\n", folder.c_str(),
                 ec ? ec.message().c_str() : "it exists");
    return false;
  }
  if (first_start) CopyExamples(folder);
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "velmar: cannot work in %s: %s\n", folder.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

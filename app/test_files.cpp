#include "app/test_files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/mask.h"
#include "files/testfile.h"
#include "files/testname.h"

namespace {

// Opens an ordinary file for reading without waiting on a pipe or device.
std::FILE* OpenOrdinary(const std::string& path, std::time_t* date, std::string& reason) {
  bool irregular;
  std::FILE* in = OpenOrdinaryFile(path.c_str(), &irregular, date);
  if (in == nullptr)
    reason = irregular ? "cannot be read: not an ordinary file"
                       : std::string("cannot be read: ") + std::strerror(errno);
  return in;
}

// The mask check's message without the blanks that pad it on the screen.
std::string Trimmed(const char* message) {
  std::string s = message;
  std::size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// The one ordinary file of `folder` ("" the current one) named `name` in
// another case; empty when there is none or more than one.
std::string OtherCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return "";
  std::string found;
  int count = 0;
  while (dirent* e = readdir(dir)) {
    struct stat st;
    if (strcasecmp(e->d_name, name.c_str()) != 0) continue;
    if (stat((folder + e->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    found = e->d_name;
    count++;
  }
  closedir(dir);
  return count == 1 ? found : "";
}

}  // namespace

std::string FindTestFile(const std::string& path) {
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) == 0) return path;
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = path.substr(folder.size());
  if (name.empty()) return path;
  bool vlm = name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".vlm") == 0;
  std::string with_vlm = path + ".vlm";
  if (!vlm && lstat(with_vlm.c_str(), &st) == 0) return with_vlm;
  for (const std::string& n : {name, vlm ? std::string() : name + ".vlm"}) {
    std::string other = n.empty() ? "" : OtherCase(folder, n);
    if (!other.empty()) return folder + other;
  }
  return vlm || name.find('.') != std::string::npos ? path : with_vlm;
}

bool NameTestFile(const std::string& path, TestFile& f) {
  f.path = path;
  std::size_t slash = path.rfind('/');
  f.folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  f.name = slash == std::string::npos ? path : path.substr(slash + 1);
  bool vlm = f.name.size() > 4 && strcasecmp(f.name.c_str() + f.name.size() - 4, ".vlm") == 0;
  if (!vlm || f.name.size() >= NameLen || !IsPlainName(f.name.c_str())) return false;
  f.stem = f.name.substr(0, f.name.size() - 4);
  return true;
}

bool LoadTest(const std::string& path, TestDescription& d, ScreenState& s, TestFile& f,
              std::string& reason) {
  if (!NameTestFile(path, f)) {
    reason = "not a test file name (NAME.vlm)";
    return false;
  }
  std::FILE* in = OpenOrdinary(path, &f.date, reason);
  if (in == nullptr) return false;
  std::string damage;
  bool complete = ReadFile(d, in, 0, &damage);
  bool read_error = std::ferror(in) != 0;
  std::fclose(in);
  if (read_error) {
    reason = "cannot be read: a read error";
    return false;
  }
  if (!complete) {
    reason = "damaged: " + damage;
    return false;
  }
  std::snprintf(s.Fname, sizeof s.Fname, "%s", f.name.c_str());
  Effective(d);
  MaskCode code = MaskError(d);
  if (code != MaskValid) {
    reason = Trimmed(MaskErrorText(code));
    return false;
  }
  if (!ConicReachesRadius(d.Diam / 2, d.RoC, d.Def)) {
    char S[160];
    std::snprintf(S, sizeof S,
                  "its desired conic of constant %g and radius of curvature %g does not reach "
                  "the mirror's edge",
                  d.Def, d.RoC);
    reason = S;
    return false;
  }
  return true;
}

#include "files/testname.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/disk.h"

bool HasTestExtension(std::string_view name) {
  std::size_t e = std::strlen(TestExtension);
  return name.size() > e && strncasecmp(name.data() + name.size() - e, TestExtension, e) == 0;
}

std::string TestStem(std::string_view name) {
  if (HasTestExtension(name)) name.remove_suffix(std::strlen(TestExtension));
  return std::string(name);
}

bool IsPlainName(const char* name) {
  if (name[0] == '\0' || name[0] == '.') return false;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool IsTestFileName(const char* name) {
  return std::strlen(name) < static_cast<std::size_t>(NameLen) && HasTestExtension(name) && IsPlainName(name);
}

TestBytes ReadTestBytes(const char* path, std::string* bytes, std::time_t* date) {
  FileFacts facts;
  switch (ReadWholeFile(path, MaxTestFileBytes, bytes, &facts)) {
    case ReadStatus::Read:
      if (date != nullptr) *date = facts.modified.tv_sec;
      return TestBytes::Read;
    case ReadStatus::Missing: return TestBytes::Missing;
    case ReadStatus::NotRegular: return TestBytes::NotAFile;
    case ReadStatus::TooLarge: return TestBytes::TooLarge;
    case ReadStatus::Failed: break;
  }
  return TestBytes::Unreadable;
}

namespace {

// A name the load panel can show: no control characters.
bool printable(const std::string& name) {
  return std::none_of(name.begin(), name.end(), [](char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7f;
  });
}

// Oldest modification first; equal times by name.
bool earlier(const timespec& a, const char* an, const timespec& b, const char* bn) {
  if (a.tv_sec != b.tv_sec) return a.tv_sec < b.tv_sec;
  if (a.tv_nsec != b.tv_nsec) return a.tv_nsec < b.tv_nsec;
  return std::strcmp(an, bn) < 0;
}

// Replaces `name` by the spelling of the one ordinary file of the current
// directory that has it in another case; leaves it when there is none.
void TakeSpellingOfFile(char* name) {
  std::string spelling = SpellingInFolder("", name);
  if (!spelling.empty()) std::memcpy(name, spelling.c_str(), spelling.size() + 1);
}

// The errors of a file creation that the folder, not the name, causes.
bool FolderRefused(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

}  // namespace

std::string SpellingInFolder(const std::string& folder, const std::string& name) {
  std::vector<std::string> entries;
  if (!ListFolder(folder.empty() ? "." : folder.c_str(), &entries)) return "";
  int found = 0;
  const std::string* spelling = nullptr;
  for (const std::string& e : entries) {
    if (strcasecmp(e.c_str(), name.c_str()) != 0 || LookAt((folder + e).c_str()).kind != FileKind::Regular) continue;
    found++;
    spelling = &e;
  }
  return found == 1 ? *spelling : "";
}

int ListTestFiles(char (*names)[NameLen], int max) {
  if (max > MaxVlm) max = MaxVlm;
  if (max <= 0) return 0;
  std::vector<std::string> entries;
  if (!ListFolder(".", &entries)) return 0;
  // names[0..count) is kept in order; times[] runs beside it.  When the
  // table is full, the oldest name gives way to a newer one.
  timespec times[MaxVlm];
  int count = 0;
  for (const std::string& e : entries) {
    const char* name = e.c_str();
    if (name[0] == '.' || e.size() >= static_cast<std::size_t>(NameLen)) continue;
    if (!HasTestExtension(e) || !printable(e)) continue;
    FileFacts f = LookAt(name);
    if (f.kind != FileKind::Regular) continue;
    const timespec when = f.modified;
    if (count == max) {
      if (!earlier(times[0], names[0], when, name)) continue;
      std::memmove(times, times + 1, sizeof times[0] * (count - 1));
      std::memmove(names, names + 1, sizeof names[0] * (count - 1));
      --count;
    }
    int at = count++;
    while (at > 0 && earlier(when, name, times[at - 1], names[at - 1])) {
      times[at] = times[at - 1];
      std::memcpy(names[at], names[at - 1], NameLen);
      --at;
    }
    times[at] = when;
    std::strcpy(names[at], name);
  }
  return count;
}

NameState CheckTestName(char* name) {
  if (!IsPlainName(name)) return NameState::Invalid;
  FileFacts f = LookAt(name, false);
  if (f.kind == FileKind::None && errno == ENOENT) {
    TakeSpellingOfFile(name);
    f = LookAt(name, false);
  }
  if (f.kind != FileKind::None) {
    if (LookAt(name).kind != FileKind::Regular) return NameState::Invalid;
    std::string bytes;
    return ReadTestBytes(name, &bytes) == TestBytes::Read ? NameState::Exists : NameState::Unreadable;
  }
  if (errno != ENOENT) return NameState::Invalid;
  // Only a file made here, never an existing one, is removed again.
  int error = TryCreate(name);
  if (error == 0) return NameState::Free;
  return FolderRefused(error) ? NameState::FolderUnwritable : NameState::Invalid;
}

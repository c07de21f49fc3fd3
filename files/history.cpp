/*
 * Keeps former contents of a test as stamped copies in a folder of its own and lists them in order
 * of time. The order rests on the names alone: entries_of parses and sorts them, KeepVersion uses
 * the last one to skip unchanged text and to pick a later name, and TestVersions puts the current
 * file at the end. Failures to keep a version go to stderr and never reach the caller.
 */
#include "files/history.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "files/store.h"
#include "files/testname.h"
#include "platform/disk.h"

namespace {

constexpr std::size_t StampLen = 15;  // YYYYmmdd-HHMMSS
constexpr char Utc = 'Z';

// An entry of a history folder: its name, the stamp it begins with, and
// when and where it stands.
struct Entry {
  std::string name;
  std::string stamp;
  TestVersion v;
};

// Within one second the place decides, compared as a number, so -10 comes after -2.
bool earlier(const TestVersion& a, const TestVersion& b) {
  return a.when != b.when ? a.when < b.when : a.place < b.place;
}

bool digits(std::string_view s) {
  // The cast matters: std::isdigit is undefined for a negative char.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Reads the stamp at the start of `name`: its length (15, or 16 with the
// mark of UTC) and the moment; 0 when there is none.
std::size_t read_stamp(std::string_view name, std::time_t* when) {
  // The length is tested first so that name[8] exists; the digit tests ensure that std::stoi below
  // cannot throw.
  if (name.size() < StampLen || name[8] != '-' || !digits(name.substr(0, 8)) || !digits(name.substr(9, 6)))
    return 0;
  std::tm tm{};
  auto field = [&](std::size_t at, std::size_t n) { return std::stoi(std::string(name.substr(at, n))); };
  tm.tm_year = field(0, 4) - 1900;
  tm.tm_mon = field(4, 2) - 1;
  tm.tm_mday = field(6, 2);
  tm.tm_hour = field(9, 2);
  tm.tm_min = field(11, 2);
  tm.tm_sec = field(13, 2);
  // With the mark the stamp is read as UTC, without it as local time, where tm_isdst = -1 lets
  // mktime work out daylight saving.
  bool utc = name.size() > StampLen && name[StampLen] == Utc;
  tm.tm_isdst = -1;
  std::time_t t = utc ? timegm(&tm) : std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return 0;
  *when = t;
  return utc ? StampLen + 1 : StampLen;
}

// UTC stamps do not repeat an hour when local clocks go back.
std::string utc_stamp(std::time_t when) {
  std::tm tm{};
  gmtime_r(&when, &tm);
  char s[32];
  std::strftime(s, sizeof s, "%Y%m%d-%H%M%SZ", &tm);
  return s;
}

// The entries of the open history folder `dir`, oldest first.
std::vector<Entry> entries_of(int dir, const std::string& prefix) {
  std::vector<Entry> found;
  std::vector<std::string> names;
  ListFolderAt(dir, &names);
  for (const std::string& name : names) {
    Entry e;
    // Files whose names do not parse are passed over.
    if (!ReadVersionName(name, &e.v)) continue;
    std::time_t ignored;
    e.stamp = name.substr(0, read_stamp(name, &ignored));
    e.name = name;
    e.v.path = prefix + name;
    found.push_back(e);
  }
  // Entries equal in moment and place keep the order in which the folder listed them.
  std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return earlier(a.v, b.v); });
  return found;
}

void report(const std::string& stem, const char* why) {
  std::fprintf(stderr, "velmar: the history of %s could not be written (%s); the save goes on\n",
               stem.c_str(), why);
}

// The stem names a folder of the history: a plain name.
bool usable_stem(const std::string& stem) {
  // Any other stem would lead the path out of the test's own history folder.
  return !stem.empty() && stem != "." && stem != ".." && stem.find('/') == std::string::npos;
}

std::string history_of(const std::string& stem) { return std::string(StoreFolder) + "/history/" + stem; }

}  // namespace

bool ReadVersionName(std::string_view name, TestVersion* v) {
  if (name.size() < 4 || name.substr(name.size() - 4) != ".vlm") return false;
  name.remove_suffix(4);
  std::time_t when;
  std::size_t n = read_stamp(name, &when);
  if (n == 0) return false;
  long place = 1;
  std::string_view rest = name.substr(n);
  if (!rest.empty()) {
    // The suffix is a dash and one to five digits. The first version of a second has none, so
    // numbers start at 2 and -1 is refused.
    if (rest.size() < 2 || rest.size() > 6 || rest[0] != '-' || !digits(rest.substr(1))) return false;
    place = std::stol(std::string(rest.substr(1)));
    if (place < 2) return false;
  }
  v->when = when;
  v->place = static_cast<int>(place);
  return true;
}

// Must run before the new file takes the place of the old one at `path`.
void KeepReplacedVersion(const char* fname, const char* path) {
  std::string bytes;
  if (ReadWholeFile(path, MaxTestFileBytes, &bytes) == ReadStatus::Read)
    KeepVersion(fname, bytes);
  else
    report(TestStem(fname), "the file replaced cannot be read");
}

void KeepVersion(const char* fname, const std::string& bytes) {
  std::string stem = TestStem(fname);
  if (!usable_stem(stem)) {
    report(stem, "not a plain name");
    return;
  }
  int dir = OpenFolder(AT_FDCWD, history_of(stem));
  if (dir < 0) {
    report(stem, std::strerror(errno));
    return;
  }
  std::vector<Entry> entries = entries_of(dir, "");
  const Entry* newest = entries.empty() ? nullptr : &entries.back();
  std::string held;
  // Only the newest entry is compared, so saving A, B and A again keeps three versions. If it
  // cannot be read, it counts as different and the bytes are stored.
  bool same = newest != nullptr &&
              ReadWholeFile(newest->name.c_str(), MaxTestFileBytes, &held, nullptr, dir, false) == ReadStatus::Read &&
              held == bytes;
  if (!same) {
    // A clock set back never gives a name before the newest entry's.
    std::time_t now = std::time(nullptr);
    std::string stamp = utc_stamp(now);
    int first = 1;
    // If the newest entry is 12:00:05 and the clock says 12:00:03 or 12:00:05, the stamp of
    // 12:00:05 is used again with the next place, 2.
    if (newest != nullptr && now <= newest->v.when) {
      stamp = newest->stamp;
      first = newest->v.place + 1;
    }
    if (WriteNewFile(dir, stamp, bytes, first).empty()) report(stem, std::strerror(errno));
  }
  // The folder stays open until here because reading and writing both go through it.
  CloseFolder(dir);
}

std::vector<TestVersion> TestVersions(const std::string& folder, const std::string& stem) {
  std::vector<TestVersion> versions;
  std::string history = folder + history_of(stem);
  // An unusable stem skips the history, but the current file is still looked for. `folder` is
  // joined as it is, so it must be empty or end in a slash.
  int dir = usable_stem(stem) ? OpenFolder(AT_FDCWD, history, false) : -1;
  if (dir >= 0) {
    for (const Entry& e : entries_of(dir, history + "/")) versions.push_back(e.v);
    CloseFolder(dir);
  }
  TestVersion current;
  current.path = folder + stem + TestExtension;
  FileFacts facts = LookAt(current.path.c_str());
  if (facts.kind == FileKind::None) return versions;
  current.when = facts.modified.tv_sec;
  // The highest place ranks the current file after any kept version of the same second.
  current.place = INT_MAX;
  std::string now, kept;
  // When the newest kept version equals the current file, only the current file is listed.
  if (!versions.empty() && ReadWholeFile(current.path.c_str(), MaxTestFileBytes, &now) == ReadStatus::Read &&
      ReadWholeFile(versions.back().path.c_str(), MaxTestFileBytes, &kept) == ReadStatus::Read && kept == now)
    versions.pop_back();
  versions.push_back(current);
  return versions;
}

// The history of every test: each version the program replaced or wrote,
// in .velmar/history/NAME/, in the order of the entries' names.
#include "files/history.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <regex>

#include "app/main_loop.h"
#include "files/testfile.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/records.h"

namespace {

struct Version {
  std::string name, bytes;
};

// The entries of a test's history, oldest first: by time stamp (in UTC),
// then by number (STAMP.vlm, STAMP-2.vlm, ...).
std::vector<Version> HistoryOf(const std::string& stem) {
  static const std::regex entry(R"((\d{8}-\d{6}Z)(?:-(\d+))?\.vlm)");
  std::string dir = ".velmar/history/" + stem;
  std::vector<std::pair<std::pair<std::string, int>, Version>> found;
  std::istringstream names(Listing(dir));
  for (std::string name; std::getline(names, name);) {
    std::smatch m;
    if (!std::regex_match(name, m, entry)) {
      ADD_FAILURE() << "not a history entry: " << dir << "/" << name;
      continue;
    }
    int n = m[2].matched ? std::stoi(m[2]) : 1;
    found.push_back({{m[1], n}, {name, ReadBytes(dir + "/" + name)}});
  }
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Version> v;
  for (auto& f : found) v.push_back(f.second);
  return v;
}

std::vector<std::string> BytesOf(const std::vector<Version>& history) {
  std::vector<std::string> b;
  for (const Version& v : history) b.push_back(v.bytes);
  return b;
}

class TestHistory : public InTempDir {
 protected:
  TestRecord t;
  void SetUp() override {
    InTempDir::SetUp();
    t = started_record();
  }
  Session session;
  bool RunProgram(const std::string& keys) {
    session = Session{};
    return run_with_keys(keys, [&] { RunVelmar(session); });
  }
};

// Past the intro, the test `name` typed on NEWFILE, then its radius of
// curvature changed on the setup panel.
std::string LoadAndChange(const std::string& name) {
  return "Enter Up \"" + name + "\" Enter Down Down Down Down \"1234\" Enter ";
}

TEST_F(TestHistory, SaveAsOntoAnotherTestKeepsThatTestsOldContent) {
  const std::string a = TestText(5), b = TestText(7);
  WriteBytes("a.vlm", a);
  WriteBytes("b.vlm", b);
  // F1 brings the save panel; Save As "a", then Esc on the load panel.
  ASSERT_TRUE(RunProgram(LoadAndChange("b") + "F1 Down Down \"a\" Enter Esc"));
  const std::string saved = ReadBytes("a.vlm");
  ASSERT_NE(saved, a);
  EXPECT_EQ(saved.substr(0, 2), "7 ") << "b's test went to a.vlm";
  EXPECT_EQ(BytesOf(HistoryOf("a")), (std::vector<std::string>{a, saved}));
  EXPECT_EQ(ReadBytes("b.vlm"), b);
  EXPECT_TRUE(HistoryOf("b").empty()) << "b.vlm was not written";
}

// Another program changed the file while the test was open: its version is
// in the history before the user's.
TEST_F(TestHistory, AnOverwriteKeepsTheVersionAnotherProgramWroteMeanwhile) {
  const std::string mine = TestText(5), theirs = TestText(9);
  WriteBytes("m.vlm", mine);
  ASSERT_TRUE(run_hooked({{LoadAndChange("m"), nullptr},
                          {"Esc Enter", [&] { WriteBytes("m.vlm", theirs); }}},
                         [&] { RunVelmar(session); }));
  const std::string saved = ReadBytes("m.vlm");
  EXPECT_EQ(saved.substr(0, 2), "5 ");
  EXPECT_EQ(BytesOf(HistoryOf("m")), (std::vector<std::string>{theirs, saved}));
}

// A version equal to the newest entry adds nothing; an earlier version
// written again is added again.  Versions within one second are numbered.
TEST_F(TestHistory, EveryVersionOnceInTheOrderWritten) {
  describe_mirror8(t);
  const std::string v1 = TestFileText(t);
  ASSERT_TRUE(WriteTestFile(t, "mirror8.vlm"));
  ASSERT_TRUE(WriteTestFile(t, "mirror8.vlm"));
  t.RoC = 97;
  const std::string v2 = TestFileText(t);
  ASSERT_TRUE(WriteTestFile(t, "mirror8.vlm"));
  t.RoC = 96.5;
  ASSERT_TRUE(WriteTestFile(t, "mirror8.vlm"));
  std::vector<Version> h = HistoryOf("mirror8");
  EXPECT_EQ(BytesOf(h), (std::vector<std::string>{v1, v2, v1}));
  ASSERT_EQ(h.size(), 3u);
  // Versions of one second are numbered on: STAMP.vlm, STAMP-2.vlm, ...
  int n = 1;
  for (std::size_t i = 1; i < h.size(); i++) {
    std::string stamp = h[i].name.substr(0, 16);
    n = stamp == h[i - 1].name.substr(0, 16) ? n + 1 : 1;
    std::string want = n == 1 ? stamp + ".vlm" : stamp + "-" + std::to_string(n) + ".vlm";
    EXPECT_EQ(h[i].name, want);
  }
}

// The history cannot be written: the save goes on, and the standard error
// stream says so.  A link planted in the history sends nothing elsewhere.
TEST_F(TestHistory, AHistoryThatCannotBeWrittenNeverStopsASave) {
  describe_mirror8(t);
  struct Case {
    const char* name;
    std::function<void()> spoil;
  } cases[] = {
      {"a file named .velmar", [] { WriteBytes(".velmar", "x"); }},
      {"a link in the history",
       [] {
         ASSERT_EQ(mkdir(".velmar", 0755), 0);
         ASSERT_EQ(mkdir(".velmar/history", 0755), 0);
         ASSERT_EQ(mkdir("elsewhere", 0755), 0);
         ASSERT_EQ(symlink("../../elsewhere", ".velmar/history/mirror8"), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InTempDir::TearDown();
    InTempDir::SetUp();
    c.spoil();
    WriteBytes("mirror8.vlm", "old");
    testing::internal::CaptureStderr();
    bool wrote = WriteTestFile(t, "mirror8.vlm");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(wrote);
    EXPECT_EQ(ReadBytes("mirror8.vlm"), TestFileText(t));
    EXPECT_NE(said.find("velmar: the history of mirror8 could not be written"), std::string::npos) << said;
    EXPECT_EQ(Listing("elsewhere"), "");
  }
}

// A test file that is a link stays one: the file it points to, in another
// folder, takes the new test, and no temporary file is left there.
TEST_F(TestHistory, ALinkedTestStaysALink) {
  ASSERT_EQ(mkdir("store", 0755), 0);
  WriteBytes("store/real.vlm", "old");
  ASSERT_EQ(symlink("store/real.vlm", "linked.vlm"), 0);
  describe_mirror8(t);
  ASSERT_TRUE(WriteTestFile(t, "linked.vlm"));
  struct stat st;
  ASSERT_EQ(lstat("linked.vlm", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes("store/real.vlm"), TestFileText(t));
  EXPECT_EQ(Listing("store"), "real.vlm\n");
  EXPECT_EQ(BytesOf(HistoryOf("linked")), (std::vector<std::string>{"old", TestFileText(t)}));
}

// Names that stand for no test file are refused, and a pipe is never
// opened: nothing waits on it.
TEST_F(TestHistory, APipeOrAFolderNamedLikeATestIsNotReplaced) {
  describe_mirror8(t);
  ASSERT_EQ(mkfifo("pipe.vlm", 0644), 0);
  ASSERT_EQ(mkdir("folder.vlm", 0755), 0);
  ASSERT_EQ(symlink("nowhere.vlm", "dangling.vlm"), 0);
  for (const char* name : {"pipe.vlm", "folder.vlm", "dangling.vlm"}) {
    EXPECT_FALSE(WriteTestFile(t, name)) << name;
    struct stat st;
    ASSERT_EQ(lstat(name, &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode)) << name;
  }
  EXPECT_FALSE(FileExists("nowhere.vlm"));
}

// A pipe named like a test is neither listed, nor loaded, nor saved over
// under a typed name, and nothing waits on it.
TEST_F(TestHistory, APipeNamedLikeATestNeverHoldsTheProgram) {
  const std::string bad = " Not a valid file name, please re-enter, do not use an extension ";
  WriteBytes("m.vlm", TestText(3));
  ASSERT_EQ(mkfifo("pipe.vlm", 0644), 0);
  for (const std::string& keys : {std::string("Enter Up \"pipe\" Enter"), LoadAndChange("m") + "Esc Down Down \"pipe\" Enter"}) {
    SCOPED_TRACE(keys);
    ASSERT_TRUE(finishes_within(10, [&] { RunProgram(keys); })) << "the program hung";
    ASSERT_FALSE(RunProgram(keys));
    EXPECT_TRUE(shows_message(460, bad, 15));
    EXPECT_EQ(session.folder.Nvlmfiles, 1) << "only m.vlm is listed";
  }
  struct stat st;
  ASSERT_EQ(lstat("pipe.vlm", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Temporary files of a save killed midway go at the next start, once they
// are a minute old; a younger one may be another instance's save.
TEST_F(TestHistory, LeftoverTemporaryFilesAreRemovedAtTheStart) {
  ASSERT_EQ(mkdir(".velmar", 0755), 0);
  ASSERT_EQ(mkdir(".velmar/unsaved", 0755), 0);
  ASSERT_EQ(mkdir(".velmar/history", 0755), 0);
  ASSERT_EQ(mkdir(".velmar/history/m", 0755), 0);
  const std::time_t now = std::time(nullptr);
  for (const char* old : {".velmar-save-aaaaaa", ".velmar/unsaved/.velmar-save-b", ".velmar/history/m/.velmar-save-c"})
    MakeTest(old, now - 120, "x");
  MakeTest(".velmar-save-young", now - 5, "x");
  MakeTest("keep.vlm", now - 120, "x");
  ASSERT_FALSE(RunProgram(""));
  EXPECT_EQ(Listing(), ".velmar-save-young\nkeep.vlm\n");
  EXPECT_EQ(Listing(".velmar/unsaved"), "");
  EXPECT_EQ(Listing(".velmar/history/m"), "");
}

// History names are stamped in UTC, whatever the time zone, so that a
// change of zone never reorders them; the local names of before are read
// as local time.
TEST_F(TestHistory, NamesInUtcAndTheOldLocalNamesStillRead) {
  const char* zone = std::getenv("TZ");
  std::string saved = zone != nullptr ? zone : "";
  setenv("TZ", "JST-9", 1);
  tzset();
  describe_mirror8(t);
  std::time_t before = std::time(nullptr);
  ASSERT_TRUE(WriteTestFile(t, "mirror8.vlm"));
  std::vector<Version> h = HistoryOf("mirror8");
  ASSERT_EQ(h.size(), 1u);
  TestVersion v;
  ASSERT_TRUE(ReadVersionName(h[0].name, &v)) << h[0].name;
  EXPECT_GE(v.when, before);
  EXPECT_LE(v.when, before + 2);
  struct Case {
    const char* name;
    bool read;
    std::time_t when;
    int place;
  } cases[] = {
      {"20250101-120000Z.vlm", true, 1735732800, 1},
      {"20250101-120000Z-12.vlm", true, 1735732800, 12},
      {"20250101-210000.vlm", true, 1735732800, 1},  // local, 9 hours east
      {"20250101-210000-3.vlm", true, 1735732800, 3},
      {"20250101-120000Z-1.vlm", false, 0, 0},
      {"20250101-120000Y.vlm", false, 0, 0},
      {"2025010-1120000.vlm", false, 0, 0},
      {"20250101-120000Z.vlm.bak", false, 0, 0},
  };
  for (const Case& c : cases) {
    TestVersion got;
    EXPECT_EQ(ReadVersionName(c.name, &got), c.read) << c.name;
    if (c.read) {
      EXPECT_EQ(got.when, c.when) << c.name;
      EXPECT_EQ(got.place, c.place) << c.name;
    }
  }
  if (zone != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace

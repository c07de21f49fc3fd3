// Recovery copies: a changed test left without saving, by the user's
// choice, a closed window, a signal, is kept in .velmar/unsaved/.
#include "files/recovery.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>

#include "app/main_loop.h"
#include "files/testfile.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/records.h"

namespace {

// The names of the recovery copies of `stem` in `dir`; a name of another
// form is a failure.
std::vector<std::string> CopiesIn(const std::string& dir, const std::string& stem) {
  const std::regex copy(stem + R"(-\d{8}-\d{6}(-\d+)?\.vlm)");
  std::vector<std::string> names;
  std::istringstream all(Listing(dir));
  for (std::string name; std::getline(all, name);) {
    EXPECT_TRUE(std::regex_match(name, copy)) << dir << "/" << name;
    names.push_back(name);
  }
  return names;
}

std::string Home() { return std::getenv("HOME"); }

class Recovery : public InTempDir {
 protected:
  Session t;
  std::string said;  // the standard error stream of the last run
  void SetUp() override {
    InTempDir::SetUp();
    WriteBytes("mirror8.vlm", ReadBytes(SourcePath("examples/mirror8.vlm")));
    std::filesystem::remove_all(Home() + "/.velmar");
  }
  void TearDown() override {
    std::filesystem::remove_all(Home() + "/.velmar");
    InTempDir::TearDown();
  }
  // The example test with the radius of curvature the keys below type.
  static std::string Changed() {
    TestRecord c;
    describe_mirror8(c);
    c.RoC = 1234;
    return TestFileText(c);
  }
  bool RunProgram(const std::string& keys) {
    t = Session{};
    testing::internal::CaptureStderr();
    bool ended = run_with_keys(keys, [&] { RunVelmar(t); });
    said = testing::internal::GetCapturedStderr();
    return ended;
  }
  bool RunHooked(const std::vector<HookedStep>& steps) {
    t = Session{};
    testing::internal::CaptureStderr();
    bool ended = run_hooked(steps, [&] { RunVelmar(t); });
    said = testing::internal::GetCapturedStderr();
    return ended;
  }
  // The one recovery copy below `base` holds the changed test, and the
  // standard error stream said where it is.
  void ExpectOneCopy(const std::string& base) {
    std::string dir = base + "/.velmar/unsaved";
    std::vector<std::string> copies = CopiesIn(dir, "mirror8");
    ASSERT_EQ(copies.size(), 1u) << Listing(dir);
    EXPECT_EQ(ReadBytes(dir + "/" + copies[0]), Changed());
    const std::string line =
        "velmar: the changed test mirror8.vlm was not saved; it is kept in " + base + "/.velmar/unsaved/" + copies[0] + "\n";
    EXPECT_EQ(said, line);
  }
};

// Past the intro, the example picked from the list, its radius of curvature
// changed; the cursor then stands on the diameter.
const std::string LoadAndChange = "Enter Enter Down Down Down Down \"1234\" Enter ";

TEST_F(Recovery, AChangedTestLeftUnsavedIsKeptExactly) {
  struct Case {
    const char* keys;
    const char* how;
  } cases[] = {
      {"Esc Esc", "Esc, then Esc in the save panel"},
      {"Esc Down Enter", "Esc, then Do not save"},
      {"F1 Down Enter Esc", "F1, Do not save, then Esc on the load panel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TearDown();
    SetUp();
    ASSERT_TRUE(RunProgram(LoadAndChange + c.keys));
    ExpectOneCopy(dir_);
    EXPECT_EQ(ReadBytes("mirror8.vlm"), ReadBytes(SourcePath("examples/mirror8.vlm")));
  }
}

TEST_F(Recovery, NoCopyOfATestSavedOrUnchanged) {
  for (const std::string& keys : {LoadAndChange + "Esc Enter", std::string("Enter Enter Esc")}) {
    SCOPED_TRACE(keys);
    ASSERT_TRUE(RunProgram(keys));
    EXPECT_FALSE(FileExists(".velmar/unsaved")) << Listing(".velmar/unsaved");
    EXPECT_EQ(said, "");
  }
}

// Nothing can be written in the folder: the copy goes to the home folder.
TEST_F(Recovery, AFolderThatTakesNothingSendsTheCopyHome) {
  if (!SetImmutable(".", true)) GTEST_SKIP() << "no immutable attribute here";
  // Overwrite fails; the key after the message, then Esc in the panel.
  bool ended = RunProgram(LoadAndChange + "Esc Enter Space Esc");
  ASSERT_TRUE(SetImmutable(".", false));
  ASSERT_TRUE(ended);
  EXPECT_FALSE(FileExists(".velmar"));
  ExpectOneCopy(Home());
}

// A close request on a screen that Esc does not leave still ends the
// program through the save step.
TEST_F(Recovery, AClosedWindowEndsFromEveryScreen) {
  auto close = [] { request_end(EndRequest::Close); };
  // The key a close request comes before is not taken.  The load panel of
  // an empty folder: nothing to keep.
  std::filesystem::remove("mirror8.vlm");
  ASSERT_TRUE(RunHooked({{"Enter \"ab\"", nullptr}, {"\"c\"", close}}));
  EXPECT_EQ(said, "");
  EXPECT_FALSE(FileExists(".velmar"));

  // A field holding text that is no number, after a change: the save panel
  // asks, and a second close leaves a recovery copy.
  WriteBytes("mirror8.vlm", ReadBytes(SourcePath("examples/mirror8.vlm")));
  ASSERT_TRUE(RunHooked({{LoadAndChange + "\"x\"", nullptr}, {"Down", close}, {"Down", nullptr}, {"Enter", close}}));
  EXPECT_TRUE(shows_message(440, " Press <enter> for no action ", 14)) << "the panel was shown";
  ExpectOneCopy(dir_);
  EXPECT_EQ(ReadBytes("mirror8.vlm"), ReadBytes(SourcePath("examples/mirror8.vlm")));
  EXPECT_EQ(end_request(), EndRequest::NotAsked);

  // The same, saved from the panel.
  std::filesystem::remove_all(".velmar");
  ASSERT_TRUE(RunHooked({{LoadAndChange + "\"x\"", nullptr}, {"Down", close}, {"Enter", nullptr}}));
  EXPECT_EQ(ReadBytes("mirror8.vlm"), Changed());
  EXPECT_EQ(said, "");
}

// As the window closes, a save that fails ends the step with a recovery
// copy instead of offering the panel again.
TEST_F(Recovery, AClosedWindowOverAFolderThatTakesNothing) {
  if (!SetImmutable(".", true)) GTEST_SKIP() << "no immutable attribute here";
  bool ended = RunHooked({{LoadAndChange, nullptr}, {"Down", [] { request_end(EndRequest::Close); }}, {"Enter", nullptr}});
  ASSERT_TRUE(SetImmutable(".", false));
  ASSERT_TRUE(ended);
  ExpectOneCopy(Home());
}

// The headless program ended by a signal while it waits: the changed test
// is kept, and the program ends by that signal.
TEST_F(Recovery, ASignalEndsTheReplayInOrder) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    TearDown();
    SetUp();
    HeldReplay run;
    ASSERT_TRUE(run.start(dir_, LoadAndChange + "\"56\"")) << run.output;
    int status = run.stop_with(sig);
    ASSERT_NE(status, -1) << "it did not end; it said: " << run.output;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    std::vector<std::string> copies = CopiesIn(".velmar/unsaved", "mirror8");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(".velmar/unsaved/" + copies[0]), Changed());
    EXPECT_EQ(run.output, "holding\nvelmar: the changed test mirror8.vlm was not saved; it is kept in " + dir_ +
                              "/.velmar/unsaved/" + copies[0] + "\nended\n");
  }
  // Unchanged: nothing to keep.
  HeldReplay run;
  ASSERT_TRUE(run.start(dir_, "Enter Enter"));
  int status = run.stop_with(SIGTERM);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
  EXPECT_EQ(run.output, "holding\nended\n");
}

}  // namespace

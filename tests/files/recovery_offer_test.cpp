// The next start in a folder offers the newest recovery copy of each test
// whose file does not hold it; Restore makes it the file, Not now asks again.
#include "files/recovery_offer.h"

#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/main_loop.h"
#include "files/name_entry.h"
#include "files/store.h"
#include "files/testfile.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/records.h"
#include "ui/box.h"

namespace {

// The first Enter passes the intro, the second picks the test; four Downs reach the radius of
// curvature, which takes the 1234 that Changed() expects.
const std::string LoadAndChange = "Enter Enter Down Down Down Down \"1234\" Enter ";
const std::string DoNotSave = "Esc Down Enter";

// Files in the folder last from one Run to the next, so a second Run acts as the next start after
// the first.
class RecoveryOffer : public InTempDir {
 protected:
  Session t;
  void SetUp() override {
    InTempDir::SetUp();
    WriteBytes("mirror8.vlm", ReadBytes(SourcePath("examples/mirror8.vlm")));
    // A recovery copy can also land in the home folder, so leftovers there are cleared.
    std::filesystem::remove_all(std::string(std::getenv("HOME")) + "/.velmar");
  }
  // True when the program ended by itself, false when the keys ran out first; t and the screen
  // then stay as they were, ready for checks.
  bool Run(const std::string& keys) {
    t = Session{};
    // Leaving a changed test unsaved prints where its copy is kept; the capture holds that back.
    testing::internal::CaptureStderr();
    bool ended = run_with_keys(keys, [&] { RunVelmar(t); });
    testing::internal::GetCapturedStderr();
    return ended;
  }
  // The test as the keys above change it.
  static std::string Changed() {
    TestRecord c;
    describe_mirror8(c);
    c.RoC = 1234;
    return TestFileText(c);
  }
  // Sets the modification time of a file `ago` seconds back.
  static void Age(const std::string& path, int ago) {
    struct utimbuf times;
    times.actime = times.modtime = std::time(nullptr) - ago;
    ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
  }
  // Empty unless exactly one copy is on offer, so a test must check for "" before looking for the
  // line on the screen.
  std::string OfferLine() {
    std::vector<RecoveryCopy> copies = CopiesToOffer();
    if (copies.size() != 1) return "";
    return "mirror8.vlm has unsaved changes from " + CopyClock(copies[0].when, std::time(nullptr)) +
           ": restore?";
  }
};

TEST_F(RecoveryOffer, RestoreMakesTheChangesTheFile) {
  const std::string original = ReadBytes("mirror8.vlm");
  // The run writes its copy at the present time; the file must be older than that for the copy to
  // be offered.
  Age("mirror8.vlm", 120);
  ASSERT_TRUE(Run(LoadAndChange + DoNotSave));
  ASSERT_EQ(ReadBytes("mirror8.vlm"), original);
  std::string line = OfferLine();
  ASSERT_NE(line, "") << "one copy to offer";

  ASSERT_FALSE(Run("Space"));
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Recover);
  EXPECT_TRUE(shows_anywhere(line));
  EXPECT_TRUE(shows_message(FilePromptLine, " Press <enter> to make these changes the test's file ", Yellow));

  ASSERT_FALSE(Run("Space Enter"));
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Load) << "then the load panel, as after any start";
  EXPECT_EQ(ReadBytes("mirror8.vlm"), Changed());
  bool kept = false;
  // The name of the history entry is not fixed here, so any entry with the original bytes counts.
  for (const auto& e : std::filesystem::directory_iterator(".velmar/history/mirror8"))
    kept = kept || ReadBytes(e.path().string()) == original;
  EXPECT_TRUE(kept) << "the file as it was is in the history: " << Listing(".velmar/history/mirror8");
  EXPECT_TRUE(CopiesToOffer().empty()) << "the file holds the copy now";
  ASSERT_FALSE(Run("Space"));
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Load);
}

TEST_F(RecoveryOffer, NotNowLeavesTheFileAndAsksAgain) {
  const std::string original = ReadBytes("mirror8.vlm");
  Age("mirror8.vlm", 120);
  ASSERT_TRUE(Run(LoadAndChange + DoNotSave));
  // Three ways to decline; each pass must leave the copy in place, or the next would find no
  // offer.
  for (const char* keys : {"Space Down Enter", "Space Esc", "Space Up Enter"}) {
    SCOPED_TRACE(keys);
    ASSERT_FALSE(Run(keys));
    EXPECT_EQ(t.screen.nav.shown, ScreenId::Load);
    EXPECT_EQ(ReadBytes("mirror8.vlm"), original);
    EXPECT_EQ(CopiesToOffer().size(), 1u);
  }
}

// A copy the file has caught up with, saved later or holding the same
// test, is not offered; nor is one that does not read whole.
TEST_F(RecoveryOffer, OnlyChangesTheFileDoesNotHold) {
  Age("mirror8.vlm", 120);
  ASSERT_TRUE(Run(LoadAndChange + DoNotSave));
  // The run left a single copy, so the first entry is the one wanted.
  std::string copy = std::filesystem::directory_iterator(".velmar/unsaved")->path().string();
  Age(copy, 300);
  EXPECT_TRUE(CopiesToOffer().empty()) << "older than the file";
  // Now newer than the file, 10 seconds against 120, so only the equal contents can hold the offer
  // back.
  Age(copy, 10);
  WriteBytes("mirror8.vlm", Changed());
  Age("mirror8.vlm", 120);
  EXPECT_TRUE(CopiesToOffer().empty()) << "the same test as the file";
  WriteBytes("mirror8.vlm", ReadBytes(SourcePath("examples/mirror8.vlm")));
  // Writing the file made it new again; ageing it leaves the damage as the only reason for no
  // offer.
  Age("mirror8.vlm", 120);
  WriteBytes(copy, "3 1 0\n96.5 8 -1\nnot a test\n");
  Age(copy, 10);
  EXPECT_TRUE(CopiesToOffer().empty()) << "damaged";
}

// Of several copies the newest is offered, once per test; a copy of a test
// whose file is gone is offered too, and restoring it writes the file.
TEST_F(RecoveryOffer, TheNewestCopyOfEachTest) {
  std::filesystem::create_directories(".velmar/unsaved");
  TestRecord c;
  describe_mirror8(c);
  c.RoC = 1000;
  WriteBytes(".velmar/unsaved/mirror8-20260101-100000.vlm", TestFileText(c));
  c.RoC = 2000;
  WriteBytes(".velmar/unsaved/mirror8-20260101-110000.vlm", TestFileText(c));
  WriteBytes(".velmar/unsaved/gone-20260101-110000.vlm", TestFileText(c));
  // Ages agree with names: the 110000 copy is 10 seconds old, the 100000 one 20, and the file, at
  // 120, is older than both.
  Age(".velmar/unsaved/mirror8-20260101-100000.vlm", 20);
  Age(".velmar/unsaved/mirror8-20260101-110000.vlm", 10);
  Age("mirror8.vlm", 120);
  std::vector<RecoveryCopy> copies = CopiesToOffer();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].test, "gone.vlm");
  EXPECT_EQ(copies[1].test, "mirror8.vlm");
  EXPECT_EQ(copies[1].path, ".velmar/unsaved/mirror8-20260101-110000.vlm");
  // Space passes the intro, then one Enter restores each of the two offers; both newest copies
  // hold c with radius 2000.
  ASSERT_FALSE(Run("Space Enter Enter"));
  EXPECT_EQ(ReadBytes("gone.vlm"), TestFileText(c));
  EXPECT_EQ(ReadBytes("mirror8.vlm"), TestFileText(c));
}

TEST_F(RecoveryOffer, TheClockSaysTheDayWhenNotToday) {
  // One reading of the clock serves both sides, so a minute that turns during the test changes
  // nothing.
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char hm[8];
  std::strftime(hm, sizeof hm, "%H:%M", &t);
  EXPECT_EQ(CopyClock(now, now), hm);
  // Three days, 259200 seconds, give another date at whatever hour the test runs.
  std::time_t before = now - 3 * 86400;
  localtime_r(&before, &t);
  char full[32];
  std::strftime(full, sizeof full, "%Y-%m-%d %H:%M", &t);
  EXPECT_EQ(CopyClock(before, now), full);
}

}  // namespace

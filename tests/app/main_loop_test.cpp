#include <gtest/gtest.h>

#include "app/main_loop.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/bessel.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "ui/keys.h"
#include "core/screen.h"

namespace {

class MainLoop : public ::testing::Test {
 protected:
  std::string dir = make_temp_dir();
  InDirectory in{dir};
  Session t;

  // Runs the program; true when it ended by itself.
  bool run(const std::string& keys) {
    return run_with_keys(keys, [&] { RunVelmar(t); });
  }
};

TEST_F(MainLoop, IntroScreenLayout) {
  ASSERT_FALSE(run(""));
  EXPECT_EQ(px(140, 100), White);
  EXPECT_EQ(px(500, 250), White);
  EXPECT_EQ(px(141, 101), Blue);
  EXPECT_EQ(px(499, 249), Blue);
  EXPECT_EQ(px(139, 100), Black);
  EXPECT_TRUE(shows(320 - 4 * 22, 120, "Welcome to Velmar 4.5,", Yellow));
  EXPECT_TRUE(shows(320 - 4 * 27, 132, "a Foucault analysis program", Yellow));
  EXPECT_EQ(count_colour(141, 144, 499, 151, Yellow) > 0, true);
  EXPECT_TRUE(shows(320 - 4 * 19, 166, "Updated: 04-06-2001", White));
  EXPECT_TRUE(shows(320 - 4 * 26, 186, "Questions, comments, ideas", White));
  EXPECT_TRUE(shows(320 - 4 * 39, 198, "and bug reports should be addressed to:", White));
  EXPECT_GT(count_colour(141, 220, 499, 227, White), 0);
  EXPECT_TRUE(shows(322 - 4 * 27, 434, " Press any key to continue ", Yellow));
  EXPECT_EQ(count_colour(0, 440, 639, 479, LightGray), 0);
  EXPECT_EQ(t.screen.Nprec, 5);
  EXPECT_EQ(t.screen.nav.next, ScreenId::Load);
  EXPECT_EQ(t.screen.Fname[0], 0);
}

// Without bessel.dat the table is computed: pi at 0, the first zero of J0
// (2.4048) between entries 38 and 39.
TEST_F(MainLoop, ComputesTheBesselTableWithoutTheFile) {
  ASSERT_FALSE(run(""));
  EXPECT_NEAR(t.reduction.Bessel[0], 3.14159265358979, 1e-12);
  EXPECT_GT(t.reduction.Bessel[38], 0);
  EXPECT_LT(t.reduction.Bessel[39], 0);
  EXPECT_EQ(t.reduction.Bessel[1001], 0);
}

// The file is taken as it is when it holds the table to its rounding (here
// six significant digits); one value off, and the computed table is used.
TEST_F(MainLoop, ReadsTheBesselTableFromTheFileUnlessItIsOff) {
  Reduction computed;
  ComputeBessel(computed);
  struct Case {
    int off_at;  // the entry written wrong, -1 for none
    bool from_file;
  } cases[] = {{-1, true}, {0, false}, {500, false}, {1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.off_at);
    std::FILE* f = std::fopen("bessel.dat", "w");
    for (int n = 0; n <= 1000; n++) std::fprintf(f, "%.6g\n", computed.Bessel[n] + (n == c.off_at ? 1e-4 : 0));
    std::fclose(f);
    ASSERT_FALSE(run(""));
    char six[32];
    std::snprintf(six, sizeof six, "%.6g", computed.Bessel[1]);
    EXPECT_EQ(t.reduction.Bessel[1], c.from_file ? std::strtod(six, nullptr) : computed.Bessel[1]);
    EXPECT_EQ(t.reduction.Bessel[c.off_at < 0 ? 0 : c.off_at], c.from_file ? 3.14159 : computed.Bessel[c.off_at]);
  }
}

// A pipe named bessel.dat is not opened: the start does not wait on it.
TEST_F(MainLoop, APipeNamedLikeTheBesselTableDoesNotHoldTheStart) {
  ASSERT_EQ(mkfifo("bessel.dat", 0644), 0);
  ASSERT_TRUE(finishes_within(10, [&] { run(""); })) << "the start hung";
  ASSERT_FALSE(run(""));
  EXPECT_NEAR(t.reduction.Bessel[0], 3.14159265358979, 1e-12);
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Intro) << "the intro waits for its key";
}

TEST_F(MainLoop, AShortBesselFileIsReplacedByTheComputedTable) {
  std::FILE* f = std::fopen("bessel.dat", "w");
  for (int n = 0; n < 1000; n++) std::fprintf(f, "7\n");
  std::fclose(f);
  ASSERT_FALSE(run(""));
  EXPECT_NEAR(t.reduction.Bessel[0], 3.14159265358979, 1e-12);
}

TEST_F(MainLoop, AnyKeyLeavesTheIntroForTheLoadPanel) {
  ASSERT_FALSE(run("\"q\""));
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Load);
  EXPECT_EQ(t.screen.Modified, 0);
}

TEST_F(MainLoop, EscInTheLoadPanelEndsAtOnce) {
  // Esc leaves the load panel from a listed file, so the folder holds two.
  for (const char* name : {"a.vlm", "b.vlm"}) std::fclose(std::fopen(name, "w"));
  EXPECT_TRUE(run("Space Down Esc"));
  EXPECT_EQ(t.screen.nav.next, ScreenId::Exit);
}

// The 8-inch paraboloid of the examples, loaded with Enter on the list.
class WithTest : public MainLoop {
 protected:
  void SetUp() override {
    CopyExample("mirror8.vlm", dir);
  }
  static constexpr const char* Load = "Enter Enter ";  // past the intro, then the listed file
};

TEST_F(WithTest, LoadingOpensTheSetupPanel) {
  ASSERT_FALSE(run(Load));
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Setup);
  EXPECT_STREQ(t.screen.Fname, "mirror8.vlm");
  EXPECT_EQ(t.test.Nmask, 3);
  EXPECT_EQ(t.test.NKE, 2);
}

TEST_F(WithTest, ScreenChangesThroughTheLoop) {
  struct Case {
    const char* keys;
    ScreenId screen;  // the screen shown while waiting after the keys
  } cases[] = {
      {"F9", ScreenId::Setup},     {"F3", ScreenId::Readings},    {"F3 F10", ScreenId::Readings},
      {"F3 S-F4", ScreenId::Readings}, {"F3 F2", ScreenId::Setup}, {"F1", ScreenId::Load},
      {"F3 F1", ScreenId::Load},   {"F3 C-F8", ScreenId::Readings}, {"A-F1", ScreenId::Setup}};
  for (const Case& c : cases) {
    t = Session{};
    ASSERT_FALSE(run(std::string(Load) + c.keys)) << c.keys;
    EXPECT_EQ(t.screen.nav.shown, c.screen) << c.keys;
  }
}

TEST_F(WithTest, EscEndsWithoutAPanelForAnUnchangedTest) {
  EXPECT_TRUE(run(std::string(Load) + "F3 Esc"));
}

TEST_F(WithTest, AChangedTestAsksBeforeEndingAndBeforeLoading) {
  // Typing a new radius of curvature changes the test.
  const std::string change = "Down Down Down Down \"100\" Enter ";
  ASSERT_FALSE(run(std::string(Load) + change + "Esc"));
  EXPECT_TRUE(shows(322 - 4 * 32, 48, " <F2> Save Panel -- mirror8.vlm ", White));
  t = Session{};
  EXPECT_TRUE(run(std::string(Load) + change + "Esc Enter"));
  const std::string saved = ReadBytes("mirror8.vlm");
  EXPECT_EQ(saved.substr(saved.find('\n') + 1, 30), "100.000000 8.000000 -1.000000\n");
  t = Session{};
  ASSERT_FALSE(run(std::string(Load) + "Down Down Down Down \"90\" Enter F1 Down Enter"));
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Load);
  EXPECT_EQ(t.screen.Modified, 0);
}

TEST_F(WithTest, AnInvalidMaskLeadsBackToTheSetupPanelWithItsMessage) {
  // A diameter of 2 leaves the zones beyond the mirror's radius; the message
  // names the first of them.
  ASSERT_FALSE(run(std::string(Load) + "Down Down Down Down Down \"2\" Enter F4"));
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Setup);
  const std::string msg = " Error: A mask is less than zero or greater than mirror radius (zone 1) ";
  EXPECT_TRUE(shows(322 - 4 * int(msg.size()), 414, msg, White));
  t = Session{};
  ASSERT_FALSE(run(std::string(Load) + "Down Down Down Down Down \"2\" Enter F4 F1"));
  EXPECT_EQ(t.screen.nav.next, ScreenId::Load);
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Save) << "the changed test is saved before the load panel";
}

}  // namespace

namespace {

// A function key at the intro is read whole: its scan code does not reach
// the name field of the load panel that follows in an empty folder.
TEST_F(MainLoop, AnExtendedKeyAtTheIntroLeavesNothingBehind) {
  ASSERT_FALSE(run("F1"));
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Load);
  EXPECT_EQ(script_pending_bytes(), 0);
  ASSERT_FALSE(run("Down \"a\""));
  EXPECT_TRUE(shows(92, 34, "a ", White));
}

}  // namespace

// Each run starts the star images' generator afresh: a second run of the
// program in the same process draws the first run's pictures.
TEST(MainLoopRuns, EveryRunInOneProcessDrawsTheSameStarImages) {
  std::string dir = make_temp_dir();
  CopyExample("mirror8.vlm", dir);
  InDirectory in{dir};
  std::vector<std::uint8_t> pictures[2];
  for (auto& picture : pictures) {
    Session t;
    ASSERT_FALSE(run_with_keys("Space Enter F7", [&] { RunVelmar(t); }));
    const Framebuffer& fb = framebuffer();
    picture.assign(&fb.px[0][0], &fb.px[0][0] + sizeof fb.px);
  }
  int differing = 0;
  for (std::size_t i = 0; i < pictures[0].size(); i++) differing += pictures[0][i] != pictures[1][i];
  EXPECT_EQ(differing, 0) << "pixels of the second run's F7 that differ from the first run's";
}

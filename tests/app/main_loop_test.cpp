#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "tests/support/harness.h"

namespace {

class MainLoop : public ::testing::Test {
 protected:
  std::string dir = make_temp_dir();
  InDirectory in{dir};
  TestRecord t;

  // Runs the program; true when it ended by itself.
  bool run(const std::string& keys) {
    return run_with_keys(keys, [&] { RunVelmar(t); });
  }
};

TEST_F(MainLoop, IntroScreenLayout) {
  ASSERT_FALSE(run(""));
  EXPECT_EQ(px(140, 100), 15);
  EXPECT_EQ(px(500, 250), 15);
  EXPECT_EQ(px(141, 101), 1);
  EXPECT_EQ(px(499, 249), 1);
  EXPECT_EQ(px(139, 100), 0);
  EXPECT_TRUE(shows(320 - 4 * 22, 120, "Welcome to Velmar 4.5,", 14));
  EXPECT_TRUE(shows(320 - 4 * 27, 132, "a Foucault analysis program", 14));
  EXPECT_EQ(count_colour(141, 144, 499, 151, 14) > 0, true);
  EXPECT_TRUE(shows(320 - 4 * 19, 166, "Updated: 04-06-2001", 15));
  EXPECT_TRUE(shows(320 - 4 * 26, 186, "Questions, comments, ideas", 15));
  EXPECT_TRUE(shows(320 - 4 * 39, 198, "and bug reports should be addressed to:", 15));
  EXPECT_GT(count_colour(141, 220, 499, 227, 15), 0);
  EXPECT_TRUE(shows(322 - 4 * 27, 434, " Press any key to continue ", 14));
  EXPECT_EQ(count_colour(0, 440, 639, 479, 7), 0);
  EXPECT_EQ(t.Nprec, 5);
  EXPECT_EQ(t.function, 1);
  EXPECT_EQ(t.Fname[0], 0);
}

// Without bessel.dat the table is computed: pi at 0, the first zero of J0
// (2.4048) between entries 38 and 39.
TEST_F(MainLoop, ComputesTheBesselTableWithoutTheFile) {
  ASSERT_FALSE(run(""));
  EXPECT_NEAR(t.Bessel[0], 3.14159265358979, 1e-12);
  EXPECT_GT(t.Bessel[38], 0);
  EXPECT_LT(t.Bessel[39], 0);
  EXPECT_EQ(t.Bessel[1001], 0);
}

TEST_F(MainLoop, ReadsTheBesselTableFromTheFile) {
  std::FILE* f = std::fopen("bessel.dat", "w");
  for (int n = 0; n <= 1000; n++) std::fprintf(f, "%d.5\n", n);
  std::fclose(f);
  ASSERT_FALSE(run(""));
  EXPECT_EQ(t.Bessel[0], 0.5);
  EXPECT_EQ(t.Bessel[1000], 1000.5);
}

TEST_F(MainLoop, AShortBesselFileIsReplacedByTheComputedTable) {
  std::FILE* f = std::fopen("bessel.dat", "w");
  for (int n = 0; n < 1000; n++) std::fprintf(f, "7\n");
  std::fclose(f);
  ASSERT_FALSE(run(""));
  EXPECT_NEAR(t.Bessel[0], 3.14159265358979, 1e-12);
}

TEST_F(MainLoop, AnyKeyLeavesTheIntroForTheLoadPanel) {
  ASSERT_FALSE(run("\"q\""));
  EXPECT_EQ(t.CurFun, 1);
  EXPECT_EQ(t.Modified, 0);
}

TEST_F(MainLoop, EscInTheLoadPanelEndsAtOnce) {
  // Esc leaves the load panel from a listed file, so the folder holds two.
  for (const char* name : {"a.vlm", "b.vlm"}) std::fclose(std::fopen(name, "w"));
  EXPECT_TRUE(run("Space Down Esc"));
  EXPECT_EQ(t.special, 7);
}

}  // namespace

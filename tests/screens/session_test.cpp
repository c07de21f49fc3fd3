// The analysis screens in the program: mirror8.vlm picked in the load panel,
// then F4 to F7, F8 and back, Esc at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/main_loop.h"
#include "screens/analysis_screens.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/records.h"
#include "ui/keys.h"

namespace {

namespace fs = std::filesystem;

class InProgram : public ::testing::Test {
 protected:
  std::string dir = make_temp_dir();
  InDirectory in{dir};
  Session s;

  void SetUp() override {
    CopyExample("mirror8.vlm", dir);
    CopyExample("bessel.dat", dir);
  }

  bool run(const std::string& keys) {
    s = Session{};
    return run_with_keys("Space Enter " + keys, [&] { RunVelmar(s); });
  }
};

TEST_F(InProgram, EachFunctionKeyShowsItsScreen) {
  struct Case {
    const char* keys;
    ScreenId screen;
    const char* title;
  } cases[] = {
      {"F4", ScreenId::Surface, " <F4> Surface Error Analysis -- mirror8.vlm "},
      {"F4 F5", ScreenId::Transverse, " <F5> Transverse Error Analysis -- mirror8.vlm "},
      {"F4 F5 F6", ScreenId::Diffraction, " <F6> Spot Diffraction Analysis -- mirror8.vlm "},
      {"F7", ScreenId::Stars, " <F7> Spot Visualization -- mirror8.vlm "},
      {"F7 F4", ScreenId::Surface, " <F4> Surface Error Analysis -- mirror8.vlm "},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(run(c.keys)) << c.keys;
    EXPECT_EQ(s.screen.nav.shown, c.screen) << c.keys;
    EXPECT_TRUE(shows_message(4, c.title, White)) << c.keys;
  }
}

// The loaded file is the fixture's mirror: the same F4 screen, and after F8
// the report beside the test and F4 entered anew.
TEST_F(InProgram, LoadedTestAndPrintShowTheSameScreen) {
  TestRecord direct = mirror8();
  ASSERT_FALSE(run_with_keys("", [&] { Surface_analysis(direct, direct, direct); }));
  Framebuffer expected = snapshot();
  for (const char* keys : {"F4", "F4 Up Up Enter F8", "F6 F8 F4"}) {
    std::remove("mirror8.res");
    ASSERT_FALSE(run(keys)) << keys;
    EXPECT_EQ(changed_outside(expected, {}), 0) << keys;
  }
  EXPECT_TRUE(fs::exists("mirror8.res"));
}

TEST_F(InProgram, PrintReturnsToTheScreen) {
  for (const char* keys : {"F4 F8", "F5 F8", "F6 Right \"20\" Enter F8", "F7 F8"}) {
    ASSERT_FALSE(run(keys)) << keys;
    constexpr ScreenId ByKey[] = {ScreenId::Intro,      ScreenId::Load,        ScreenId::Setup,
                                  ScreenId::Readings,   ScreenId::Surface,     ScreenId::Transverse,
                                  ScreenId::Diffraction, ScreenId::Stars};
    int key = keys[1] - '0';
    EXPECT_EQ(s.screen.nav.shown, ByKey[key]) << keys;
    // Entered anew: at best focus and without obstruction.
    if (key >= 6) {
      EXPECT_TRUE(shows(244, 402, "0", Green)) << keys;
    }
  }
}

TEST_F(InProgram, EscEndsTheProgramFromEveryScreen) {
  for (const char* keys : {"F4 Esc", "F5 Up Esc", "F6 Right Esc", "F7 Enter Esc", "F4 F5 F6 F7 F8 Esc"}) {
    EXPECT_TRUE(run(keys)) << keys;
    EXPECT_EQ(s.screen.nav.next, ScreenId::Exit) << keys;
  }
}

}  // namespace

namespace {

// The star images come from a generator that every run starts alike: two
// runs of the program draw the same pictures, a redraw different ones.
TEST(StarImagesReplay, EveryRunDrawsTheSamePictures) {
  std::string shots[2];
  for (std::string& dir : shots) {
    dir = make_temp_dir();
    CopyExample("mirror8.vlm", dir);
    CopyExample("bessel.dat", dir);
    EXPECT_EQ(run_replay(dir, "Space Enter F7 shot first Enter shot again Esc"), "ended\n");
  }
  std::string first = ReadBytes(shots[0] + "/first.png"), again = ReadBytes(shots[0] + "/again.png");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(ReadBytes(shots[1] + "/first.png"), first);
  EXPECT_EQ(ReadBytes(shots[1] + "/again.png"), again);
  EXPECT_NE(again, first);
}

}  // namespace

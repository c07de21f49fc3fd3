// The analysis screens in the program: from a loaded test through F4 to F7,
// F8 and back, Esc at the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_loop.h"
#include "tests/screens/screen_fixtures.h"

namespace {

namespace fs = std::filesystem;

class Session : public ::testing::Test {
 protected:
  std::string dir = make_temp_dir();
  InDirectory in{dir};
  TestRecord t = mirror8();  // as loaded, also where the load panel is a stand-in

  void SetUp() override {
    fs::copy_file(VELMAR_SOURCE_DIR "/examples/mirror8.vlm", dir + "/mirror8.vlm");
    fs::copy_file(VELMAR_BINARY_DIR "/bessel.dat", dir + "/bessel.dat");
  }

  bool run(const std::string& keys) {
    return run_with_keys("Space Down Enter " + keys, [&] { RunVelmar(t); });
  }
};

TEST_F(Session, EachFunctionKeyShowsItsScreen) {
  struct Case {
    const char* keys;
    int screen;
    const char* title;
  } cases[] = {
      {"F4", 4, " <F4> Surface Error Analysis -- "},
      {"F4 F5", 5, " <F5> Transverse Error Analysis -- "},
      {"F4 F5 F6", 6, " <F6> Spot Diffraction Analysis -- "},
      {"F7", 7, " <F7> Spot Visualization -- "},
      {"F7 F4", 4, " <F4> Surface Error Analysis -- "},
  };
  for (const Case& c : cases) {
    t = mirror8();
    ASSERT_FALSE(run(c.keys)) << c.keys;
    EXPECT_EQ(t.CurFun, c.screen) << c.keys;
    EXPECT_TRUE(shows_message(4, std::string(c.title) + t.Fname + " ", 15)) << c.keys;
  }
}

TEST_F(Session, PrintReturnsToTheScreen) {
  for (const char* keys : {"F4 F8", "F5 F8", "F6 Right \"20\" Enter F8", "F7 F8"}) {
    t = mirror8();
    ASSERT_FALSE(run(keys)) << keys;
    int screen = keys[1] - '0';
    EXPECT_EQ(t.CurFun, screen) << keys;
    // Entered anew: at best focus and without obstruction.
    if (screen >= 6) {
      EXPECT_TRUE(shows(244, 402, "0", 2)) << keys;
    }
  }
}

TEST_F(Session, EscEndsTheProgramFromEveryScreen) {
  for (const char* keys : {"F4 Esc", "F5 Up Esc", "F6 Right Esc", "F7 Enter Esc", "F4 F5 F6 F7 F8 Esc"}) {
    t = mirror8();
    EXPECT_TRUE(run(keys)) << keys;
    EXPECT_EQ(t.special, 7) << keys;
  }
}

}  // namespace

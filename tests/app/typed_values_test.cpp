// Typed values through the whole program: what no mirror can have is refused
// by the mask check with its message on the setup panel, and whatever is
// accepted shows no "nan" or "inf" on any screen or in the report.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main_loop.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/program.h"
#include "core/screen.h"

namespace {

const std::string Load = "Enter Enter ";  // past the intro, then the listed example
const std::string ToRoC = "Down Down Down Down ";
const std::string ToDiam = ToRoC + "Down ";
const std::string ToDef = ToDiam + "Down ";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using TypedValues = ProgramOnTheExample;

TEST_F(TypedValues, ValuesNoMirrorCanHaveAreRefusedOnTheSetupPanel) {
  struct Case {
    std::string keys;
    std::string message;
  } cases[] = {
      {ToRoC + "\"1e5\"", " Error: The mirror radius of curvature must lie between 1e-6 and 1e6 mm "},
      {ToRoC + "\"1e-9\"", " Error: The mirror radius of curvature must lie between 1e-6 and 1e6 mm "},
      {ToDiam + "\"1e5\"", " Error: The mirror diameter must lie between 1e-6 and 1e6 mm "},
      {"F3 Down \"5000\"", " Error: A reading is larger than the mirror radius of curvature (zone 1) "},
      {"F3 Down Down \"-97\"", " Error: A reading is larger than the mirror radius of curvature (zone 2) "},
  };
  for (const Case& c : cases) {
    for (const char* screen : {"F4", "F5", "F6", "F7", "F8"}) {
      SCOPED_TRACE(c.keys + " Enter " + screen);
      run(Load + c.keys + " Enter " + screen);
      EXPECT_EQ(t.screen.nav.shown, ScreenId::Setup);
      int n = static_cast<int>(c.message.size());
      EXPECT_TRUE(shows(322 - 4 * n, 414, c.message, 15));
      EXPECT_EQ(px(319 - 4 * n, 412), 4);
      EXPECT_FALSE(std::filesystem::exists("mirror8.res"));
    }
  }
}

// Values a mirror can have, however far out, and offsets typed on the
// analysis screens: no screen and no report shows a number that is none.
TEST_F(TypedValues, AcceptedValuesNeverShowNan) {
  const std::string cases[] = {
      ToDef + "\"1e99\" Enter",  ToDef + "\"-1e99\" Enter", ToRoC + "\"39000\" Enter",
      ToRoC + "\"0.1\" Enter",   "F3 Down \"96\" Enter",    "F3 Down Down \"-96\" Enter",
      ToDiam + "\"8.0001\" Enter",
  };
  const std::string screens[] = {"F4", "F5", "F6", "F7", "F4 \"1e99\" Enter", "F5 \"-2450\" Enter",
                                 "F6 \"1e-99\" Enter", "F7 \"80\" Enter"};
  for (const std::string& c : cases) {
    for (const std::string& screen : screens) {
      SCOPED_TRACE(c + " " + screen);
      run(Load + c + " " + screen);
      ASSERT_TRUE(steps_offset(t.screen.nav.shown)) << "the analysis screen is shown";
      ASSERT_TRUE(shows_anywhere("Offset from RoC (mm)")) << "the screen is read";
      EXPECT_FALSE(shows_anywhere("nan"));
      EXPECT_FALSE(shows_anywhere("inf"));
    }
    run(Load + c + " F4 F8");
    std::string report = Slurp("mirror8.res");
    ASSERT_NE(report, "") << c;
    EXPECT_EQ(report.find("nan"), std::string::npos) << c << "\n" << report;
    EXPECT_EQ(report.find("inf"), std::string::npos) << c << "\n" << report;
    std::filesystem::remove("mirror8.res");
  }
}

}  // namespace

// Alt+M from the setup panel: the mask designer through the program's keys.
// Its zones are of equal area and its readings those of a perfect conic,
// checked against the geometry, not against the designer's own code.
#include "screens/mask_designer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/main_loop.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/program.h"

namespace {

const std::string Load = "Enter Enter ";  // past the intro, then the listed example (on F2)

using MaskDesignerTest = ProgramOnTheExample;

TEST_F(MaskDesignerTest, PutsEqualAreaZonesIntoTheTest) {
  run(Load);
  const TestDescription before = t.test;
  run(Load + "A-m");
  EXPECT_EQ(t.screen.nav.shown, ScreenId::MaskDesigner);
  EXPECT_TRUE(shows_anywhere("Put these zones into the test"));
  run(Load + "A-m \"10\" Enter \"80\" Enter \"5\" Enter \"0,5\" Enter Enter Enter");
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Setup);
  const TestDescription& d = t.test;
  EXPECT_EQ(d.Diam, 10);
  EXPECT_EQ(d.RoC, 80);
  EXPECT_EQ(d.Nmask, 5);
  EXPECT_EQ(d.Mtype2, 1);
  EXPECT_EQ(d.Unit, before.Unit);
  EXPECT_EQ(d.Def, before.Def) << "the conic stays";
  EXPECT_EQ(d.NKE, before.NKE) << "the readings stay";
  EXPECT_EQ(t.screen.Modified, 1);
  EXPECT_DOUBLE_EQ(d.Mask[1][0], 0.5);
  EXPECT_DOUBLE_EQ(d.Mask[5][1], 5);
  const double area = (25 - 0.25) / 5;  // each zone's share of r^2 - X^2
  for (int z = 1; z <= 5; z++) {
    EXPECT_NEAR(d.Mask[z][1] * d.Mask[z][1] - d.Mask[z][0] * d.Mask[z][0], area, 1e-12) << z;
    if (z > 1) {
      EXPECT_EQ(d.Mask[z][0], d.Mask[z - 1][1]) << z;
    }
  }
}

// A paraboloid's zone of radius h reads h^2/2R with a moving source and
// twice that with a fixed one: the normal at h meets the axis h^2/2R beyond
// the centre of curvature.
TEST_F(MaskDesignerTest, ShowsAPerfectParaboloidsReadings) {
  run(Load + "A-m \"200\" Enter \"1600\" Enter \"4\" Enter");
  ASSERT_EQ(t.test.Def, -1) << "mirror8 is to be a paraboloid";
  run(Load + "A-m \"200\" Enter \"1600\" Enter \"4\" Enter Enter Enter Enter");
  ASSERT_EQ(t.screen.nav.shown, ScreenId::Setup);
  double h[5];
  for (int z = 1; z <= 4; z++) h[z] = t.test.Mask[z][2];
  run(Load + "A-m \"200\" Enter \"1600\" Enter \"4\" Enter");
  for (int z = 1; z <= 4; z++) {
    SCOPED_TRACE(z);
    int y = 142 + 15 * z;
    EXPECT_TRUE(shows(316, y, g(h[z], 5), Green));
    EXPECT_TRUE(shows(412, y, g(h[z] * h[z] / 1600, 5), Yellow));
    EXPECT_TRUE(shows(492, y, g(h[z] * h[z] / 3200, 5), Yellow));
  }
}

TEST_F(MaskDesignerTest, OtherKeysLeaveTheTestAsItWas) {
  run(Load);
  const TestDescription before = t.test;
  run(Load + "A-m \"10\" Enter \"80\" Enter F2");
  EXPECT_EQ(t.screen.nav.shown, ScreenId::Setup);
  EXPECT_EQ(t.test.Diam, before.Diam);
  EXPECT_EQ(t.test.Nmask, before.Nmask);
  EXPECT_EQ(t.screen.Modified, 0);
}

// Values no mask can have are named, and the zones are not put in.
TEST_F(MaskDesignerTest, AFaultIsNamedAndNothingPutIn) {
  run(Load);
  const TestDescription before = t.test;
  run(Load + "A-m \"0\" Enter");
  EXPECT_TRUE(shows_message(250, " Error: The diameter must be above 0 ", White));
  run(Load + "A-m \"0\" Enter " + std::string("Down Down Down Down ") + "Enter");
  EXPECT_EQ(t.screen.nav.shown, ScreenId::MaskDesigner);
  EXPECT_EQ(t.test.Diam, before.Diam);
  run(Load + "A-m Down Down Down \"9\" Enter");
  EXPECT_TRUE(shows_message(250, " Error: The first inner radius must lie from 0 to below the edge ", White));
  run(Load + "A-m Down Down \"1x\" Enter");
  EXPECT_TRUE(shows_message(mesloc, " Not a whole number: 1x ", White));
}

}  // namespace

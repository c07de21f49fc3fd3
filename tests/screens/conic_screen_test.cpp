// Alt+C read back from the framebuffer: the panel's figures and the
// vertical window of the readings.
#include <gtest/gtest.h>

#include <memory>

#include "screens/conic_screen.h"
#include "tests/support/harness.h"
#include "tests/support/records.h"

namespace {

// Draws the screen of t and leaves it waiting for a key.
void Show(TestRecord& t, const ConicChoice& c = {}) {
  initgraph();
  EXPECT_FALSE(run_with_keys("", [&] { Conic_analysis(t, t, t, c); }));
}

// The 8-inch example: zone 3's mean lies outside its band of 1/4 wave, all
// three outside at 1/8 (the bands of the report's tolerance test).
TEST(ConicScreen, PanelListsTheZonesOutsideTheCriterion) {
  auto t = std::make_unique<TestRecord>(mirror8());
  Show(*t);
  EXPECT_TRUE(shows(320, 381, "Outside 1/4 P-V 3", LightRed));
  EXPECT_TRUE(shows(50, 351, "Desired conic    -1", White));
  Show(*t, ConicChoice{0.125, 0});
  EXPECT_TRUE(shows(320, 381, "Outside 1/8 P-V 1 2 3", LightRed));
  Show(*t, ConicChoice{1, 0});
  EXPECT_TRUE(shows(320, 381, "Outside 1/1 P-V none", LightGreen));
}

// A sphere whose readings all lie 500 mm from the scale's zero: the window
// still holds them on eleven lines, labelled from the bottom one, whose
// reading stands above the top; a desired sphere has no correction to
// show.
TEST(ConicScreen, ReadingsFarFromZeroOfASphereStillGetAWindow) {
  auto t = std::make_unique<TestRecord>(perfect(1500, 200));
  t->Def = 0;
  for (int z = 1; z <= t->Nmask; z++) t->KEdata[z][0] = 500;
  Show(*t);
  EXPECT_TRUE(shows(320, 351, "Correction       --", White));
  EXPECT_TRUE(shows_right_bottom(88, 316, "0.00", White));
  EXPECT_TRUE(shows_right_bottom(88, 296, "0.01", White));
  EXPECT_TRUE(shows_right_bottom(88, 116, "0.10", White));
  EXPECT_TRUE(shows_right_bottom(88, 104, "+499.95", White));
  EXPECT_GT(count_colour(93, 112, 593, 312, White), 0) << "the means or the desired readings";
}

}  // namespace

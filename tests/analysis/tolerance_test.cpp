// The zones' tolerance bands.
#include "analysis/tolerance.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/simulated.h"

namespace {

// A 10-inch f/5.7 paraboloid, R = 114.25 in, fixed source.  By hand, at a
// zone of 0.5 in: rho = 1.22 x (0.00055 / 25.4) x 114.25 / 2 / 10 =
// 1.509090e-4 in, and the band is 2 x 114.25 x rho / 0.5 = 0.068965 in
// either side of the ideal reading.
TEST(Tolerance, IsTheAiryRadiusAtTheFocusOnTheReadingsScale) {
  SimulatedMirror m = {"ten", 254, 114.25 * MmPerInch, -1, -1, 5, 0, 1};
  auto t = std::make_unique<TestRecord>(SimulatedTest(m, 1));
  t->Mtype2 = 0;
  const double radii[] = {0, 0.5, 1.5, 2.5, 3.5, 4.5};
  for (int z = 1; z <= 5; z++) t->Mask[z][0] = radii[z];
  Figures f;
  ASSERT_TRUE(ReduceTest(*t, *t, FocusChoice{}, &f));
  std::vector<ZoneRow> rows = ZoneTable(*t, *t, f);
  rows[0].mean = rows[0].ideal + 0.0689;  // just inside
  rows[1].mean = rows[1].ideal - 0.0230;  // the band at 1.5 in is a third as wide: just outside
  std::vector<ZoneTolerance> bands = ZoneTolerances(*t, rows, ClassicTolerancePV);
  ASSERT_EQ(bands.size(), 5u);
  EXPECT_NEAR(bands[0].high - rows[0].ideal, 0.068965, 1e-6);
  EXPECT_NEAR(rows[0].ideal - bands[0].low, 0.068965, 1e-6);
  EXPECT_FALSE(bands[0].outside);
  EXPECT_TRUE(bands[1].outside);
  EXPECT_NEAR(bands[4].high - rows[4].ideal, 0.068965 / 9, 1e-6);

  // An eighth of a wave halves the band; a moving source halves it again.
  std::vector<ZoneTolerance> eighth = ZoneTolerances(*t, rows, 0.125);
  EXPECT_NEAR(eighth[0].high - rows[0].ideal, 0.068965 / 2, 1e-6);
  t->Moving = 1;
  std::vector<ZoneTolerance> moving = ZoneTolerances(*t, rows, ClassicTolerancePV);
  EXPECT_NEAR(moving[0].high - rows[0].ideal, 0.068965 / 2, 1e-6);
}

}  // namespace

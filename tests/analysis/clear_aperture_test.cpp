// The figures of the clear annulus of an obstructed mirror.
#include "analysis/clear_aperture.h"

#include <gtest/gtest.h>

#include <memory>

#include "analysis/mask.h"
#include "tests/support/simulated.h"

namespace {

// A perfect 200 mm f/5 paraboloid whose three inner zones lie under a 30 %
// obstruction; the first two zones' readings are off by +-0.5 mm, the rest
// exact.  The error lies under the obstruction: the full aperture shows
// it, the clear annulus hardly (the fit of the readings that the reduction
// starts from moves a little with them).
TEST(ClearAperture, AnErrorUnderTheObstructionLeavesTheAnnulusPerfect) {
  SimulatedMirror m = {"hidden", 200, 2000, -1, -1, 7, 1, 0};
  auto t = std::make_unique<TestRecord>(SimulatedTest(m, 1));
  const double edges[] = {0, 12, 24, 32, 50, 70, 85, 100}, off[] = {0.5, -0.5, 0, 0, 0, 0, 0};
  for (int z = 1; z <= 7; z++) {
    t->Mask[z][0] = edges[z - 1];
    t->Mask[z][1] = edges[z];
    double h = EffectiveRadius(*t, z);
    t->KEdata[z][0] = 10 + h * h / (2 * 2000) + off[z - 1];
  }
  Effective(*t);
  FocusChoice focus{true, 0, 30};
  Figures f;
  ASSERT_TRUE(ReduceTest(*t, *t, focus, &f));
  ClearAperture clear = ClearApertureFigures(*t, *t, f.R, focus);
  EXPECT_GT(t->WRMS, 0.01);
  EXPECT_GT(PeakToValleyWaves(*t), 0.05);
  EXPECT_LT(clear.wrms, 0.001);
  EXPECT_LT(clear.pv, 0.005);

  // Without the obstruction the annulus is the whole mirror.
  FocusChoice open{true, 0, 0};
  ASSERT_TRUE(ReduceTest(*t, *t, open, &f));
  ClearAperture whole = ClearApertureFigures(*t, *t, f.R, open);
  EXPECT_NEAR(whole.wrms, t->WRMS, 1e-9);
  EXPECT_NEAR(whole.offset, f.best_offset, 1e-12);
}

}  // namespace

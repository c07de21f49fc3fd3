// The figures of the clear annulus of an obstructed mirror.
#include "analysis/clear_aperture.h"

#include <gtest/gtest.h>

#include <memory>

#include "analysis/mask.h"
#include "tests/support/simulated.h"

namespace {

// The error of HiddenErrorTest lies under the obstruction: the full
// aperture shows it, the clear annulus hardly (the fit of the readings that
// the reduction starts from moves a little with them).
TEST(ClearAperture, AnErrorUnderTheObstructionLeavesTheAnnulusPerfect) {
  auto t = std::make_unique<TestRecord>(HiddenErrorTest());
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

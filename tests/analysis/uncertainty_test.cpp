// The uncertainty analysis: its draws and its statistics, on the 8-inch
// example.
#include "analysis/uncertainty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/harness.h"
#include "tests/support/records.h"

namespace {

class UncertaintyOf8Inch : public ::testing::Test {
 protected:
  TestRecord t = started_record();
  void SetUp() override { describe_mirror8(t); }
};

TEST_F(UncertaintyOf8Inch, SpreadIsOfTheSetsAlone) {
  UncertaintyRequest request;
  Uncertainty u = EstimateUncertainty(t, t, request);
  ASSERT_EQ(u.per_set.size(), 2u);
  double a = u.per_set[0].wrms, b = u.per_set[1].wrms;
  EXPECT_DOUBLE_EQ(u.wrms.mean, (a + b) / 2);
  EXPECT_DOUBLE_EQ(u.wrms.sd, std::fabs(a - b) / std::sqrt(2.0));  // sample deviation of two
  EXPECT_EQ(u.wrms.min, std::min(a, b));
  EXPECT_EQ(u.wrms.max, std::max(a, b));
  EXPECT_EQ(u.draws, 2000);
  EXPECT_EQ(u.resampling, Resampling::Bootstrap);
}

// Noise draws, whose figures take a different value at every draw.
TEST_F(UncertaintyOf8Inch, TheSeedDecidesTheDrawsAndNothingElse) {
  UncertaintyRequest request;
  request.noise_mm = 0.01;
  request.draws = 200;
  Uncertainty first = EstimateUncertainty(t, t, request);
  Uncertainty again = EstimateUncertainty(t, t, request);
  EXPECT_EQ(first.wrms90.low, again.wrms90.low);
  EXPECT_EQ(first.strehl90.high, again.strehl90.high);
  request.seed += 1;
  Uncertainty other = EstimateUncertainty(t, t, request);
  EXPECT_NE(first.wrms90.low, other.wrms90.low);
  EXPECT_EQ(first.all.wrms, other.all.wrms);
  EXPECT_EQ(first.per_set[1].pv, other.per_set[1].pv);
}

TEST_F(UncertaintyOf8Inch, IdenticalSetsGiveNoScatter) {
  for (int z = 1; z <= 3; z++) t.KEdata[z][1] = t.KEdata[z][0];
  Uncertainty u = EstimateUncertainty(t, t, UncertaintyRequest{});
  EXPECT_EQ(u.wrms.sd, 0);
  EXPECT_EQ(u.wrms90.low, u.all.wrms);
  EXPECT_EQ(u.wrms90.high, u.all.wrms);
}

// A noise of mm on a test in inches is converted: the same mirror described
// in millimetres gives the same interval.
TEST_F(UncertaintyOf8Inch, NoiseIsInMillimetresWhateverTheUnit) {
  UncertaintyRequest request;
  request.noise_mm = 0.01;
  request.draws = 200;
  Uncertainty inches = EstimateUncertainty(t, t, request);
  t.Unit = 0;
  t.RoC *= MmPerInch;
  t.Diam *= MmPerInch;
  for (int z = 1; z <= 3; z++)
    for (int k = 0; k < 3; k++) {
      t.Mask[z][k] *= MmPerInch;
      t.KEdata[z][k] *= MmPerInch;
    }
  Uncertainty mm = EstimateUncertainty(t, t, request);
  EXPECT_EQ(inches.resampling, Resampling::Noise);
  EXPECT_NEAR(inches.wrms90.low, mm.wrms90.low, 1e-9);
  EXPECT_NEAR(inches.wrms90.high, mm.wrms90.high, 1e-9);
}

TEST_F(UncertaintyOf8Inch, OneSetWithoutNoiseHasNothingToDraw) {
  t.NKE = 1;
  Uncertainty u = EstimateUncertainty(t, t, UncertaintyRequest{});
  EXPECT_EQ(u.resampling, Resampling::None);
  EXPECT_EQ(u.draws, 0);
  EXPECT_TRUE(u.per_set.empty());
}

}  // namespace

// The conic the mirror has, from its readings.
#include "analysis/conic_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "tests/support/simulated.h"

namespace {

// A mirror to simulate and the correction its fit should report: against a desired conic of -1, an
// actual K of -0.85 is 85 percent.
struct ConicCase {
  SimulatedMirror mirror;
  double percent;  // of the desired conic
};

// Exact readings: where each zone's normals meet the axis.
const ConicCase Exact[] = {
    {{"half", 200, 2000, -1, -0.5, 7, 0, 0}, 50},
    {{"most", 254, 100 * MmPerInch, -1, -0.85, 5, 1, 1}, 85},
    {{"parabola", 300, 2400, -1, -1, 9, 0, 0}, 100},
    {{"over", 150, 1500, -1, -1.2, 4, 1, 0}, 120},
};

TEST(BestFitConic, OfExactReadingsIsTheMirrorsConic) {
  for (const ConicCase& c : Exact) {
    SCOPED_TRACE(c.mirror.name);
    auto t = std::make_unique<TestRecord>(SimulatedTest(c.mirror, 1));
    ConicFit fit = FitMirrorConic(*t, *t, FocusChoice{}, 0);
    ASSERT_TRUE(fit.fitted);
    EXPECT_NEAR(fit.K, c.mirror.actual_K, 0.005);
    EXPECT_NEAR(fit.correction_percent, c.percent, 0.5);
    // What the conic does not explain: nothing, here.
    EXPECT_LT(fit.residual_wrms, 0.002);
  }
}

// The 90 percent interval is tested by its coverage: over many noisy repeats it should hold the
// noise-free conic about nine times in ten.
TEST(BestFitConic, IntervalComesFromTheSetsOrTheGivenNoiseOrTheFit) {
  SimulatedMirror m = {"noisy", 250, 2500, -1, -0.9, 7, 0, 0, 20, 0.5};
  // The conic that fits the noise-free readings, zone and all.
  auto exact = std::make_unique<TestRecord>(SimulatedTest(m, 1));
  double K = FitMirrorConic(*exact, *exact, FocusChoice{}, 0).K;
  // The fixed seed makes the count below repeatable. The later single-set case draws from the same
  // engine, so a change in the number of repeats changes its noise as well.
  std::mt19937_64 engine(11);
  int held = 0, tests = 200;
  for (int i = 0; i < tests; i++) {
    auto t = std::make_unique<TestRecord>(SimulatedTest(m, 3));
    AddReadingNoise(*t, 0.05, engine);
    ConicFit fit = FitMirrorConic(*t, *t, FocusChoice{}, 0);
    ASSERT_TRUE(fit.has_interval);
    EXPECT_EQ(fit.nu, 14);  // 7 zones x 2
    held += fit.K90.low <= K && K <= fit.K90.high;
  }
  // 180 of 200 are expected, with a binomial standard deviation of about 4.2, so the limits of 170
  // and 190 leave more than two deviations on either side.
  EXPECT_GE(held, tests * 85 / 100);
  EXPECT_LE(held, tests * 95 / 100);

  auto one = std::make_unique<TestRecord>(SimulatedTest(m, 1));
  AddReadingNoise(*one, 0.05, engine);
  ConicFit from_fit = FitMirrorConic(*one, *one, FocusChoice{}, 0);
  EXPECT_EQ(from_fit.nu, 5);  // the scatter about the fit, 7 - 2
  ConicFit given = FitMirrorConic(*one, *one, FocusChoice{}, 0.05);
  // A given noise is not estimated from the readings, so there are no degrees of freedom to count
  // and nu is 0.
  EXPECT_EQ(given.nu, 0);
  EXPECT_NEAR(given.sigma_mm, 0.05, 1e-15);
  EXPECT_LT(given.K90.low, given.K);
  EXPECT_GT(given.K90.high, given.K);

  // Two zones leave 2 - 2 = 0 degrees of freedom: the fit passes through both readings, and no
  // scatter remains to make an interval from.
  SimulatedMirror two = {"two", 200, 2000, -1, -1, 2, 0, 0};
  auto t2 = std::make_unique<TestRecord>(SimulatedTest(two, 1));
  ConicFit through = FitMirrorConic(*t2, *t2, FocusChoice{}, 0);
  EXPECT_TRUE(through.fitted);
  EXPECT_FALSE(through.has_interval);
}

// The probability is two-sided: 0.90 leaves 5 percent in each tail, so the values are those a
// one-sided table lists under 0.95.
TEST(StudentQuantile, GivesTheTablesValues) {
  const struct {
    int nu;
    double t;
  } table[] = {{1, 6.313752}, {2, 2.919986}, {5, 2.015048}, {14, 1.761310}, {45, 1.679427}};
  for (auto row : table) EXPECT_NEAR(StudentQuantile(row.nu, 0.90), row.t, 2e-6) << row.nu;
}

}  // namespace

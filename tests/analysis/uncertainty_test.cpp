// The uncertainty analysis: its intervals on repeat tests of known mirrors,
// its replicates against the full reduction, its draws.
#include "analysis/uncertainty.h"

#include "analysis/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/records.h"
#include "tests/support/simulated.h"

namespace {

// Sizes are in millimetres throughout, also for under200, whose record is kept in inches.
const SimulatedMirror Mirrors[] = {
    {"under200", 200, 2400, -1, -0.8, 5, 0, 1},
    {"edge250", 250, 2500, -1, -1, 7, 0, 0, 0, 0.6, 60},
    {"zone300", 300, 2400, -1, -1.1, 9, 1, 0, 40, 0.55},
    {"wide400", 400, 3600, -1, -0.95, 11, 0, 0, 25, 0.35, 30},
};
constexpr double ReadingNoiseMm = 0.05;

// Each field after `tests` counts the tests whose interval held the noise-free figure; `narrowed`
// does so for the RMS interval cut to 0.7 of its width. The zero defaults let the totals start
// without setup.
struct Counts {
  int tests = 0, wrms = 0, pv = 0, strehl = 0, narrowed = 0;
};

// Both ends belong to the interval, so a figure lying exactly on a limit counts as held.
bool Holds(const Interval& i, double v) { return i.low <= v && v <= i.high; }

// The interval's middle half-width kept at a fraction of itself.
Interval Narrowed(const Interval& i, double keep) {
  // An interval of 10 to 20 kept at 0.7 has its middle at 15 and a half-width of 3.5, giving 11.5
  // to 18.5.
  double mid = (i.low + i.high) / 2, half = (i.high - i.low) / 2 * keep;
  return {mid - half, mid + half};
}

// `tests` repeat tests of mirror m with `sets` sets of noisy readings.
Counts RepeatTests(const SimulatedMirror& m, int sets, int tests, std::uint64_t seed) {
  auto truth = std::make_unique<TestRecord>(SimulatedTest(m, sets));
  Figures f;
  // The reduction works in place, so it must come before FiguresOf reads the noise-free figures
  // from the same record.
  ReduceTest(*truth, *truth, FocusChoice{}, &f);
  KeyFigures exact = FiguresOf(*truth);
  std::mt19937_64 engine(seed);
  Counts c;
  UncertaintyRequest request;
  request.draws = 500;
  request.threads = 4;
  auto t = std::make_unique<TestRecord>();
  for (int i = 0; i < tests; i++) {
    *t = *truth;
    // The noise goes onto a fresh copy of the noise-free record; without that copy it would pile
    // up from test to test.
    AddReadingNoise(*t, ReadingNoiseMm, engine);
    // A seed of its own gives every repeat different draws. The callers' seeds lie 1000 apart,
    // more than the 150 tests of a cell, so cells with different numbers of sets share none.
    request.seed = seed + i;
    Uncertainty u = EstimateUncertainty(*t, *t, request);
    c.tests++;
    c.wrms += Holds(u.wrms90, exact.wrms);
    c.pv += Holds(u.pv90, exact.pv);
    c.strehl += Holds(u.strehl90, exact.strehl);
    c.narrowed += Holds(Narrowed(u.wrms90, 0.7), exact.wrms);
  }
  return c;
}

// The leading 100.0 keeps the division in floating point: 135 of 150 gives 90. `of` must not be
// zero.
double Percent(int n, int of) { return 100.0 * n / of; }

// Raw counts are summed instead of percentages, so a pooled row weighs each test equally.
void Add(Counts& to, const Counts& c) {
  to.tests += c.tests;
  to.wrms += c.wrms;
  to.pv += c.pv;
  to.strehl += c.strehl;
  to.narrowed += c.narrowed;
}

// Coverage is bounded on both sides, since an interval that is too wide is as wrong as one too
// narrow. A row of 450 tests passes with 383 to 427 held, a row of 600 with 510 to 570.
void ExpectHonest(const char* row, const Counts& c) {
  for (double coverage : {Percent(c.wrms, c.tests), Percent(c.pv, c.tests), Percent(c.strehl, c.tests)}) {
    EXPECT_GE(coverage, 85) << row;
    EXPECT_LE(coverage, 95) << row;
  }
  // The same test catches an interval three tenths too narrow.
  EXPECT_LT(Percent(c.narrowed, c.tests), 85) << row;
}

// Each cell holds 150 tests; the rows of a mirror and of a number of sets
// (450 and 600 tests) are held to 85..95 %, where chance moves them by
// about 1.5 %.
TEST(HonestIntervals, HoldTheNoiseFreeFiguresIn85To95PercentOfRepeatTests) {
  std::printf("%-10s %4s %7s %7s %7s %9s\n", "mirror", "sets", "RMS", "P-V", "Strehl", "narrowed");
  constexpr int N = sizeof Mirrors / sizeof Mirrors[0];
  // of_sets is indexed by the number of sets itself, 2 to 4, so its entries 0 and 1 stay empty.
  Counts of_mirror[N], of_sets[5], all;
  for (int m = 0; m < N; m++)
    for (int sets = 2; sets <= 4; sets++) {
      Counts c = RepeatTests(Mirrors[m], sets, 150, 1000 * sets + 17);
      std::printf("%-10s %4d %6.1f%% %6.1f%% %6.1f%% %8.1f%%\n", Mirrors[m].name, sets,
                  Percent(c.wrms, c.tests), Percent(c.pv, c.tests), Percent(c.strehl, c.tests),
                  Percent(c.narrowed, c.tests));
      // Each cell enters three totals. The grand total of 4 x 3 x 150 = 1800 tests is printed but
      // not held to any limit.
      Add(of_mirror[m], c);
      Add(of_sets[sets], c);
      Add(all, c);
    }
  std::printf("%-15s %6.1f%% %6.1f%% %6.1f%% %8.1f%%\n", "all", Percent(all.wrms, all.tests),
              Percent(all.pv, all.tests), Percent(all.strehl, all.tests), Percent(all.narrowed, all.tests));
  for (int m = 0; m < N; m++) ExpectHonest(Mirrors[m].name, of_mirror[m]);
  for (int sets = 2; sets <= 4; sets++) ExpectHonest((std::to_string(sets) + " sets").c_str(), of_sets[sets]);
}

// RMS 0 and Strehl 1 are the ends of the possible range, and noise can only move a figure inward
// from them. The limits must therefore land exactly on 0 and 1, which is why they are compared
// with == below.
TEST(HonestIntervals, OfAPerfectMirrorHoldRms0AndStrehl1) {
  const SimulatedMirror m = {"perfect", 200, 2000, -1, -1, 7, 0, 0};
  UncertaintyRequest request;
  request.draws = 500;
  request.threads = 4;
  std::mt19937_64 engine(7);
  for (int sets = 2; sets <= 4; sets++) {
    auto truth = std::make_unique<TestRecord>(SimulatedTest(m, sets));
    auto t = std::make_unique<TestRecord>();
    // With 100 tests the counts are already percentages, and the printf below shows them as such;
    // another number would need Percent there.
    int zero = 0, one = 0, tests = 100;
    for (int i = 0; i < tests; i++) {
      *t = *truth;
      AddReadingNoise(*t, ReadingNoiseMm, engine);
      request.seed = i;
      Uncertainty u = EstimateUncertainty(*t, *t, request);
      zero += u.wrms90.low == 0;
      one += u.strehl90.high == 1;
    }
    std::printf("perfect, %d sets: RMS 0 in %d %%, Strehl 1 in %d %%\n", sets, zero, one);
    EXPECT_GE(Percent(zero, tests), 85) << sets << " sets";
    EXPECT_GE(Percent(one, tests), 85) << sets << " sets";
  }
}

struct ReplicateCase {
  const char* name;
  SimulatedMirror mirror;
  // Handed unchanged to both reductions, so that they are compared at the same focus.
  FocusChoice focus;
};

// The first three entries copy from Mirrors, which has to stay defined above.
const ReplicateCase ReplicateCases[] = {
    {"under200 in inches", Mirrors[0], {}},
    {"edge250 obstructed", Mirrors[1], {true, 0, 30}},
    {"zone300 at an offset", Mirrors[2], {false, 0.4, 0}},
    {"perfect", {"perfect", 150, 1800, -1, -1, 5, 1, 0}, {}},
    {"sphere", {"sphere", 150, 3000, 0, 0, 3, 0, 0, 30, 0.5}, {}},
};

TEST(Replicates, AgreeWithTheFullReductionOfTheChangedReadingsToRounding) {
  std::mt19937_64 engine(3);
  for (const ReplicateCase& c : ReplicateCases) {
    SCOPED_TRACE(c.name);
    auto t = std::make_unique<TestRecord>(SimulatedTest(c.mirror, 2));
    AddReadingNoise(*t, ReadingNoiseMm, engine);
    ReplicateReduction fast(*t, *t, c.focus);
    ReplicateReduction::Scratch scratch = fast.NewScratch();
    auto slow = std::make_unique<TestRecord>(*t);
    // Fills KE with the zone means, which the loop below takes as the base for its changes.
    AverageReadings(*t, *t);
    // The change is added to readings in the test's own unit, so 0.04 mm becomes about 0.00157 in
    // on a test in inches.
    std::normal_distribution<double> change(0, t->Unit != 0 ? 0.04 / MmPerInch : 0.04);
    for (int i = 0; i < 50; i++) {
      double d[MaxZones];
      *slow = *t;
      // With a single set the full reduction averages nothing else in, and the changed mean is
      // exactly what it reduces.
      slow->NKE = 1;
      for (int z = 1; z <= t->Nmask; z++) {
        // Replicate 0 changes nothing and so checks the unaltered means. d counts zones from 0,
        // the record from 1.
        d[z - 1] = i == 0 ? 0 : change(engine);
        slow->KEdata[z][0] = t->KE[z] + d[z - 1];
      }
      Figures f;
      ASSERT_TRUE(ReduceTest(*slow, *slow, c.focus, &f));
      KeyFigures want = FiguresOf(*slow), got = fast.FiguresWith(d, scratch);
      // RMS and P-V are compared relative to their size; Strehl, which is at most 1, gets an
      // absolute tolerance.
      EXPECT_NEAR(got.wrms, want.wrms, 1e-8 * want.wrms) << "replicate " << i;
      EXPECT_NEAR(got.pv, want.pv, 1e-8 * want.pv) << "replicate " << i;
      EXPECT_NEAR(got.strehl, want.strehl, 1e-9) << "replicate " << i;
    }
  }
}

// GoogleTest builds a new fixture for each test, so the changes some tests make to t do not reach
// the others.
class UncertaintyOf8Inch : public ::testing::Test {
 protected:
  TestRecord t = started_record();
  void SetUp() override { describe_mirror8(t); }
};

TEST_F(UncertaintyOf8Inch, NoiseIsPooledOverTheZonesAndEachSetIsReducedAlone) {
  Uncertainty u = EstimateUncertainty(t, t, UncertaintyRequest{});
  EXPECT_EQ(u.noise, NoiseSource::Pooled);
  // The squared deviations listed below sum to 2 x (0.25e-6 + 1e-6 + 1e-6) = 4.5e-6; over 3
  // degrees of freedom that leaves 0.001225 in, or 0.0311 mm.
  EXPECT_EQ(u.degrees_of_freedom, 3);  // 3 zones x (2 sets - 1)
  // Deviations from the zone means 0.0005, 0.001 and 0.001 in, twice each.
  EXPECT_NEAR(u.pooled_sd_mm, std::sqrt(4.5e-6 / 3) * MmPerInch, 1e-12);
  ASSERT_EQ(u.per_set.size(), 2u);
  double a = u.per_set[0].wrms, b = u.per_set[1].wrms;
  EXPECT_DOUBLE_EQ(u.wrms.sd, std::fabs(a - b) / std::sqrt(2.0));  // sample deviation of two
  EXPECT_EQ(u.draws, 2000);
  EXPECT_LT(u.wrms90.low, u.all.wrms);
  EXPECT_GT(u.wrms90.high, u.all.wrms);
}

TEST_F(UncertaintyOf8Inch, TheSeedDecidesTheDrawsAndTheThreadsDoNot) {
  UncertaintyRequest request;
  request.draws = 300;
  request.threads = 1;
  Uncertainty first = EstimateUncertainty(t, t, request);
  request.threads = 3;
  Uncertainty again = EstimateUncertainty(t, t, request);
  // Exact equality is intended: a draw may not depend on which thread makes it, nor a limit on the
  // order in which threads finish.
  EXPECT_EQ(first.wrms90.low, again.wrms90.low);
  EXPECT_EQ(first.pv90.high, again.pv90.high);
  EXPECT_EQ(first.strehl90.high, again.strehl90.high);
  request.seed += 1;
  Uncertainty other = EstimateUncertainty(t, t, request);
  EXPECT_NE(first.wrms90.low, other.wrms90.low);
  // The figures of all readings and of each set come from the readings without draws, so a new
  // seed leaves them alone.
  EXPECT_EQ(first.all.wrms, other.all.wrms);
  EXPECT_EQ(first.per_set[1].pv, other.per_set[1].pv);
}

TEST_F(UncertaintyOf8Inch, IdenticalSetsGiveAnIntervalOfTheFigureAlone) {
  // Equal sets have no deviation from their zone means, so the pooled noise is zero and every draw
  // repeats the same figure.
  for (int z = 1; z <= 3; z++) t.KEdata[z][1] = t.KEdata[z][0];
  Uncertainty u = EstimateUncertainty(t, t, UncertaintyRequest{});
  EXPECT_EQ(u.pooled_sd_mm, 0);
  EXPECT_NEAR(u.wrms90.low, u.all.wrms, 1e-12);
  EXPECT_NEAR(u.wrms90.high, u.all.wrms, 1e-12);
  EXPECT_NEAR(u.strehl90.low, u.all.strehl, 1e-12);
}

// A noise of mm on a test in inches is converted: the same mirror described
// in millimetres gives the same interval.
TEST_F(UncertaintyOf8Inch, GivenNoiseIsInMillimetresWhateverTheUnit) {
  UncertaintyRequest request;
  request.noise_mm = 0.01;
  request.draws = 200;
  Uncertainty inches = EstimateUncertainty(t, t, request);
  t.Unit = 0;
  // Every length in the record has to be scaled along with Unit; one left in inches would describe
  // a different mirror.
  t.RoC *= MmPerInch;
  t.Diam *= MmPerInch;
  for (int z = 1; z <= 3; z++)
    for (int k = 0; k < 3; k++) {
      t.Mask[z][k] *= MmPerInch;
      t.KEdata[z][k] *= MmPerInch;
    }
  Uncertainty mm = EstimateUncertainty(t, t, request);
  // The record holds two sets that could be pooled, yet the given noise takes precedence.
  EXPECT_EQ(inches.noise, NoiseSource::Given);
  EXPECT_NEAR(inches.wrms90.low, mm.wrms90.low, 1e-9);
  EXPECT_NEAR(inches.wrms90.high, mm.wrms90.high, 1e-9);
}

TEST_F(UncertaintyOf8Inch, OneSetGivesNoIntervalWithoutGivenNoise) {
  // One set leaves 3 x (1 - 1) = 0 degrees of freedom, so there is no spread to estimate noise
  // from and nothing is drawn.
  t.NKE = 1;
  Uncertainty u = EstimateUncertainty(t, t, UncertaintyRequest{});
  EXPECT_EQ(u.noise, NoiseSource::None);
  EXPECT_EQ(u.draws, 0);
  EXPECT_EQ(u.degrees_of_freedom, 0);
  EXPECT_TRUE(u.per_set.empty());
  UncertaintyRequest request;
  // A given noise needs no repeat sets, so the same single set now yields an interval with width.
  request.noise_mm = 0.02;
  u = EstimateUncertainty(t, t, request);
  EXPECT_EQ(u.noise, NoiseSource::Given);
  EXPECT_LT(u.wrms90.low, u.wrms90.high);
}

}  // namespace

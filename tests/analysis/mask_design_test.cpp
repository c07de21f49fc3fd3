/*
 * Compares a mask designed from a mirror's size, and the readings predicted for it, with formulas
 * worked out independently here. A request goes through CheckMaskRequest, then DescribeMaskTest
 * turns it into a test description, whose radii, stored settings and effective radii are examined.
 * PerfectReading is compared with the geometry of the conic. The PerfectMirror suite joins the two
 * halves: it enters the predicted readings into a designed test, runs the surface reduction and
 * expects almost no error. Each test builds its own records, so their order does not matter.
 */
#include "analysis/mask_design.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/conic.h"
#include "analysis/mask.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "tests/support/record.h"

namespace {

// The opening is worked out from Diam at this moment; a caller that changes Diam afterwards keeps
// the opening of the old diameter. Def defaults to -1, the paraboloid.
MaskRequest request(double Diam, double RoC, int Unit, int Zones, double FirstInner,
                    double Def = -1) {
  MaskRequest m;
  m.Diam = Diam;
  m.RoC = RoC;
  m.Def = Def;
  m.Unit = Unit;
  m.Zones = Zones;
  m.FirstInner = FirstInner;
  m.Opening = DefaultOpening(Diam);
  return m;
}

// Lengths are in the case's own unit, millimetres for Unit 0 and inches for Unit 1. A FirstInner
// of 0 lets zone 1 start at the centre.
struct RadiiCase {
  double Diam, RoC;
  int Unit, Zones;
  double FirstInner;
};

class ZoneRadii : public ::testing::TestWithParam<RadiiCase> {};

// Each zone's outer edge at sqrt(X^2 + (r^2 - X^2) k / N), each inner edge
// the outer edge of the zone before, zone 1 from X, the last to the edge:
// every zone has the same area.
TEST_P(ZoneRadii, AreTheEqualAreaEdges) {
  const RadiiCase& c = GetParam();
  MaskRequest m = request(c.Diam, c.RoC, c.Unit, c.Zones, c.FirstInner);
  // A refused request would make every comparison below meaningless, so this stops the case.
  ASSERT_EQ(CheckMaskRequest(m), MaskFault::None);
  TestDescription d;
  DescribeMaskTest(m, d);
  double r = c.Diam / 2, X = c.FirstInner;
  ASSERT_EQ(d.Nmask, c.Zones);
  EXPECT_EQ(d.Mtype2, 1);
  EXPECT_EQ(d.Unit, c.Unit);
  // The two ends are compared exactly. A last edge rounded to just above r would lie past the rim,
  // which MaskError reports as out of range.
  EXPECT_EQ(d.Mask[1][0], X);
  EXPECT_EQ(d.Mask[c.Zones][1], r);
  double area = pi * (r * r - X * X) / c.Zones;
  for (int k = 1; k <= c.Zones; k++) {
    // For 200 mm, 7 zones and X = 15, the first outer edge is sqrt(225 + 9775 / 7), about 40.27;
    // at k = N the formula gives r.
    double formula = std::sqrt(X * X + (r * r - X * X) * k / c.Zones);
    EXPECT_NEAR(d.Mask[k][1], formula, 1e-12 * r) << "zone " << k;
    if (k > 1) {
      // Exact equality again: neighbouring zones share one stored value, so rounding can leave
      // neither a gap nor an overlap.
      EXPECT_EQ(d.Mask[k][0], d.Mask[k - 1][1]) << "zone " << k;
    }
    double a = pi * (d.Mask[k][1] * d.Mask[k][1] - d.Mask[k][0] * d.Mask[k][0]);
    EXPECT_NEAR(a, area, 1e-9 * area) << "zone " << k;
  }
  // Rows past the zones in use must be 0, not remains of a larger mask.
  for (int k = c.Zones + 1; k <= MaxZones; k++) EXPECT_EQ(d.Mask[k][1], 0) << "zone " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoneRadii,
    ::testing::Values(RadiiCase{200, 1600, 0, 7, 0}, RadiiCase{200, 1600, 0, 7, 15},
                      RadiiCase{152.4, 1219.2, 0, 2, 0}, RadiiCase{8, 96.5, 1, 5, 0},
                      RadiiCase{8, 96.5, 1, 5, 0.6}, RadiiCase{6, 48, 1, 15, 0},
                      RadiiCase{16, 128, 1, 15, 2.5}, RadiiCase{406.4, 3251.2, 0, 9, 40}));

// The table's effective radius is the setup panel's: the one the reduction
// uses for inner and outer radii.
TEST(MaskDesign, EffectiveRadiiAreTheMaskCheckOnes) {
  TestDescription d;
  DescribeMaskTest(request(8, 96.5, 1, 5, 0.6), d);
  for (int z = 1; z <= 5; z++) {
    double R1 = d.Mask[z][0], R2 = d.Mask[z][1];
    // The mean of the root-mean-square and the arithmetic mean of the two edges. An opening from 0
    // to 1 gives (0.7071 + 0.5) / 2 = 0.6036.
    double expected = (std::sqrt((R1 * R1 + R2 * R2) / 2) + (R1 + R2) / 2) / 2;
    EXPECT_DOUBLE_EQ(EffectiveRadius(d, z), expected) << "zone " << z;
    // The third column holds the radius as stored, which must equal the computed one to the last
    // bit.
    EXPECT_EQ(d.Mask[z][2], EffectiveRadius(d, z)) << "zone " << z;
  }
  EXPECT_EQ(MaskError(d), MaskValid);
}

// The deformation is -0.8 rather than the helper's default, so the check shows that the requested
// value gets through. Readings are checked in all MaxZones rows, not just the seven in use.
TEST(MaskDesign, NewTestHasOneSetOfReadingsAtZeroAndAFixedSource) {
  TestDescription d;
  DescribeMaskTest(request(200, 1600, 0, 7, 0, -0.8), d);
  EXPECT_EQ(d.NKE, 1);
  EXPECT_EQ(d.Moving, 0);
  EXPECT_EQ(d.RoC, 1600);
  EXPECT_EQ(d.Diam, 200);
  EXPECT_EQ(d.Def, -0.8);
  for (int z = 1; z <= MaxZones; z++)
    for (double reading : d.KEdata[z]) EXPECT_EQ(reading, 0) << "zone " << z;
}

struct CountCase {
  double Diam;
  int Unit, zones;
};

TEST(MaskDesign, SuggestedCountIsTheNearestOddInchesWithin3To15) {
  // Even whole inches go up to the next odd number, as 6 to 7. 5.9 gives 5, since 7 is farther
  // off. Millimetres are converted first: 200 mm is 7.87 inches and gives 7, while 50 mm is 1.97
  // inches and is raised to the minimum of 3.
  const CountCase cases[] = {
      {6, 1, 7},    {8, 1, 9},     {10, 1, 11}, {4.25, 1, 5},  {5.9, 1, 5},   {1, 1, 3},
      {3, 1, 3},    {16, 1, 15},   {30, 1, 15}, {14.5, 1, 15}, {200, 0, 7},   {152.4, 0, 7},
      {254, 0, 11}, {101.6, 0, 5}, {50, 0, 3},  {1000, 0, 15}, {177.8, 0, 7},
  };
  for (const CountCase& c : cases)
    EXPECT_EQ(SuggestedZones(c.Diam, c.Unit), c.zones) << c.Diam << (c.Unit ? " in" : " mm");
}

// With a fixed source the reading is twice that of a moving one. At h = 3.9 and R = 96.5 it is
// 15.21 / 96.5 = 0.1576 fixed and 0.0788 moving.
TEST(MaskDesign, ParaboloidReadingsAreHSquaredOverRAndHalfThat) {
  for (double h : {0.5, 1.7, 3.9}) {
    EXPECT_NEAR(PerfectReading(h, -1, 96.5, 1), h * h / (2 * 96.5), 1e-15) << h;
    EXPECT_NEAR(PerfectReading(h, -1, 96.5, 0), h * h / 96.5, 1e-15) << h;
  }
  // The same mirror in millimetres reads 25.4 times as far.
  EXPECT_NEAR(PerfectReading(3.9 * MmPerInch, -1, 96.5 * MmPerInch, 0),
              PerfectReading(3.9, -1, 96.5, 0) * MmPerInch, 1e-12);
}

TEST(MaskDesign, SphereReadsZeroEverywhere) {
  for (double h : {0.0, 10.0, 55.5, 99.9})
    for (int moving : {0, 1}) {
      double v = PerfectReading(h, 0, 1600, moving);
      // Negative zero compares equal to 0, so this line alone would let it pass; the sign bit
      // needs its own test.
      EXPECT_EQ(v, 0) << h;
      EXPECT_FALSE(std::signbit(v)) << h << ": a negative zero prints as -0";
    }
}

// The reading is where the program's own conic puts the normal: the axis
// point at height z + h / slope, less the radius of curvature.
TEST(MaskDesign, ReadingIsWhereTheConicsNormalMeetsTheAxis) {
  const double R = 1600;
  for (double K : {-3.0, -1.0, -0.6, 0.0, 0.4, 2.0})
    for (double h : {5.0, 40.0, 97.0}) {
      // For the paraboloid at h = 40 the height is 0.5 and h / slope is 1600, which leaves a
      // reading of 0.5. The heights start above 0 because at the vertex h / slope would be 0 / 0.
      double normal = conic(h, K, R) + h / Dconic(h, K, R) - R;
      EXPECT_NEAR(PerfectReading(h, K, R, 1), normal, 1e-9) << "K " << K << " h " << h;
      EXPECT_NEAR(PerfectReading(h, K, R, 0), 2 * normal, 2e-9) << "K " << K << " h " << h;
    }
}

struct PerfectCase {
  double Diam, RoC, Def;
  int Unit, Zones, Moving;
  double FirstInner;
};

class PerfectMirror : public ::testing::TestWithParam<PerfectCase> {};

// The designed test with the expected readings typed in reduces to the
// desired conic: the weighted RMS error is nil.
TEST_P(PerfectMirror, ReducesToNoError) {
  const PerfectCase& c = GetParam();
  MaskRequest m = request(c.Diam, c.RoC, c.Unit, c.Zones, c.FirstInner, c.Def);
  TestRecord t;
  DescribeMaskTest(m, t);
  // Set after DescribeMaskTest, which stores a fixed source and would overwrite an earlier choice.
  t.Moving = c.Moving;
  for (int z = 1; z <= t.Nmask; z++)
    t.KEdata[z][0] = PerfectReading(EffectiveRadius(t, z), c.Def, c.RoC, c.Moving);
  // The order matters: the reduction fills the profile and returns the radius, MinError1 looks for
  // the best-fitting radius near it, and Calc_WRMS then leaves the error at that radius in the
  // record.
  double R = Calc_surface(t, t);
  double R0 = MinError1(t, t, R);
  Calc_WRMS(t, t, R0);
  EXPECT_LT(t.WRMS, 1e-4) << "weighted RMS in waves";
  // A mirror with the readings of the sphere is far from a paraboloid.
  for (int z = 1; z <= t.Nmask; z++) t.KEdata[z][0] = 0;
  R = Calc_surface(t, t);
  Calc_WRMS(t, t, MinError1(t, t, R));
  // For a sphere, zero readings are the perfect ones, so its error stays nil and this check would
  // not hold.
  if (c.Def != 0) {
    EXPECT_GT(t.WRMS, 0.05) << "the check must be able to fail";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PerfectMirror,
                         ::testing::Values(PerfectCase{200, 1600, -1, 0, 7, 0, 0},
                                           PerfectCase{200, 1600, -1, 0, 7, 1, 0},
                                           PerfectCase{8, 96.5, -1, 1, 9, 0, 0.8},
                                           PerfectCase{8, 64, -1, 1, 9, 1, 0},
                                           PerfectCase{300, 2100, -1.2, 0, 11, 0, 20},
                                           PerfectCase{250, 2500, -0.5, 0, 5, 1, 0},
                                           PerfectCase{6, 60, 0, 1, 7, 0, 0}));

struct FaultCase {
  const char* what;
  MaskRequest m;
  MaskFault fault;
};

// Starts from a request that passes, so the code reported comes from the change alone. The
// parameter is a plain function pointer, so the lambdas given to it cannot capture anything.
MaskRequest with(void (*change)(MaskRequest&)) {
  MaskRequest m = request(200, 1600, 0, 7, 0);
  change(m);
  return m;
}

TEST(MaskDesign, FaultsOfARequest) {
  const FaultCase cases[] = {
      {"valid", with([](MaskRequest&) {}), MaskFault::None},
      {"zero diameter", with([](MaskRequest& m) { m.Diam = 0; }), MaskFault::Diameter},
      {"negative diameter", with([](MaskRequest& m) { m.Diam = -200; }), MaskFault::Diameter},
      {"zero RoC", with([](MaskRequest& m) { m.RoC = 0; }), MaskFault::RoC},
      {"NaN RoC", with([](MaskRequest& m) { m.RoC = NAN; }), MaskFault::RoC},
      {"1 zone", with([](MaskRequest& m) { m.Zones = 1; }), MaskFault::Zones},
      {"16 zones", with([](MaskRequest& m) { m.Zones = 16; }), MaskFault::Zones},
      {"2 zones", with([](MaskRequest& m) { m.Zones = 2; }), MaskFault::None},
      {"15 zones", with([](MaskRequest& m) { m.Zones = 15; }), MaskFault::None},
      {"inner at the edge", with([](MaskRequest& m) { m.FirstInner = 100; }),
       MaskFault::FirstInner},
      {"negative inner", with([](MaskRequest& m) { m.FirstInner = -1; }), MaskFault::FirstInner},
      {"inner near the edge", with([](MaskRequest& m) { m.FirstInner = 90; }), MaskFault::None},
      // Zones of 0.014 mm leave no room for card between their openings.
      {"zones narrower than the card", with([](MaskRequest& m) { m.FirstInner = 99.9; }),
       MaskFault::Crowded},
      {"opening above the edge", with([](MaskRequest& m) { m.Opening = 100.01; }),
       MaskFault::Opening},
      {"opening to the edge", with([](MaskRequest& m) { m.Opening = 100; }), MaskFault::None},
      {"zero opening", with([](MaskRequest& m) { m.Opening = 0; }), MaskFault::Opening},
      {"oblate beyond reach", with([](MaskRequest& m) { m.Def = 300; }), MaskFault::NoSurface},
      {"sphere wider than its RoC", with([](MaskRequest& m) {
         // The edge is 100 mm from the axis, but a sphere of radius 90 mm reaches only 90 mm out,
         // so it has no height there.
         m.Def = 0;
         m.RoC = 90;
       }),
       MaskFault::NoSurface},
      {"huge diameter", with([](MaskRequest& m) {
         // The radius 5e299 is itself a valid double, but its square is far past the largest one,
         // about 1.8e308.
         m.Diam = 1e300;
         m.Opening = 1;
       }),
       MaskFault::TooLarge},
  };
  for (const FaultCase& c : cases) EXPECT_EQ(CheckMaskRequest(c.m), c.fault) << c.what;
}

}  // namespace

/*
 * Checks the rules a mask description must meet and the effective radii derived from it. The
 * mirror helper copies a list of zones into a record; MaskError then reduces the description to
 * one code, and MaskErrorZone, given that code, names the zone at fault or 0. Several faults may
 * be present at once, so many cases fix which code prevails. Effective separately fills the third
 * column of the mask table, and MaskError has to work whether or not that has been done.
 */
#include "analysis/mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "tests/support/names.h"
#include "tests/support/record.h"

namespace {

// For Mtype2 0 the inner value is itself the effective radius, and the outer one is a leftover
// that MaskError still tests for range.
struct Zone {
  double inner, outer;
};

// Unit, readings and number of sets keep the record's initial values; tests that need others set
// them afterwards. An empty list gives a mirror with no zones.
TestRecord mirror(int Mtype2, double RoC, double Diam, const std::vector<Zone>& zones) {
  TestRecord t;
  t.Mtype2 = Mtype2;
  t.RoC = RoC;
  t.Diam = Diam;
  t.Nmask = static_cast<int>(zones.size());
  // The list counts from 0 and the table from 1, leaving row 0 alone. The bound of 15 keeps a
  // longer list from writing past the table, though Nmask would still hold the full length.
  for (int z = 1; z <= t.Nmask && z <= 15; z++) {
    t.Mask[z][0] = zones[z - 1].inner;
    t.Mask[z][1] = zones[z - 1].outer;
  }
  return t;
}

// Zones 0-1, 1-2 and 2-3 of an inner/outer mask on a 6-unit mirror.
const std::vector<Zone> ThreeOpenings = {{0, 1}, {1, 2}, {2, 3}};

struct EffectiveCase {
  int Mtype2;
  double inner, outer, effective;
};

// "opening_1_to_3", or "effective_1_25" for an effective radius of 1.25.
std::string case_name(const EffectiveCase& c) {
  std::ostringstream s;
  // With effective radii the outer value has no influence on the result, so it is left out; two
  // such cases with the same inner radius would get the same text.
  if (c.Mtype2 != 0)
    s << "opening " << c.inner << " to " << c.outer;
  else
    s << "effective " << c.inner;
  return s.str();
}

class EffectiveRadii : public ::testing::TestWithParam<EffectiveCase> {};

TEST_P(EffectiveRadii, OfEveryRow) {
  const EffectiveCase& c = GetParam();
  TestRecord t;
  t.Mtype2 = c.Mtype2;
  // Only two zones are in use, yet all 15 rows are expected to be computed: Effective does not
  // stop at Nmask.
  t.Nmask = 2;
  for (int z = 1; z <= 15; z++) {
    t.Mask[z][0] = c.inner;
    t.Mask[z][1] = c.outer;
    // A value no case expects, so a row that Effective skipped would show up.
    t.Mask[z][2] = -99;
  }
  Effective(t);
  for (int z = 1; z <= 15; z++) EXPECT_NEAR(t.Mask[z][2], c.effective, 1e-6) << "zone " << z;
  EXPECT_EQ(t.Mask[0][2], 0);
}

// For 1 to 3 the root mean square is sqrt(5) = 2.236 and the mean 2, giving 2.118; swapping the
// edges changes nothing. With Mtype2 0 the inner value is taken over as it is, even when negative.
INSTANTIATE_TEST_SUITE_P(Table, EffectiveRadii,
                         ::testing::Values(EffectiveCase{1, 1, 3, 2.118034},
                                           EffectiveCase{1, 3, 1, 2.118034},
                                           EffectiveCase{1, 0, 1, 0.603553},
                                           EffectiveCase{1, 1, 2, 1.540569},
                                           EffectiveCase{1, 2, 3, 2.524755},
                                           EffectiveCase{1, 2, 3.5, 2.800219},
                                           EffectiveCase{1, 2, 2, 2},
                                           EffectiveCase{0, 1.25, 3, 1.25},
                                           EffectiveCase{0, -1, 7, -1}),
                         ByCaseName());

struct CheckCase {
  const char* what;
  int Mtype2;
  double RoC, Diam;
  std::vector<Zone> zones;
  int code;
};

std::string case_name(const CheckCase& c) { return c.what; }

class MaskCheck : public ::testing::TestWithParam<CheckCase> {};

// Codes are not ranked by number: a radius near zero, code 1, prevails over code 4, and a radius
// out of range, code 6, over both. Reordering the tests inside MaskError would change the code
// that a description with several faults gets.
TEST_P(MaskCheck, ReportsTheLastFailingTest) {
  const CheckCase& c = GetParam();
  TestRecord t = mirror(c.Mtype2, c.RoC, c.Diam, c.zones);
  EXPECT_EQ(MaskError(t), c.code) << c.what;
}

// Every ordered comparison with NaN is false, so a test for RoC <= 0 would let it through; the
// check has to ask whether RoC is greater than 0.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The rim is Diam / 2, here 3. A diameter of 0 puts the rim at 0, so any opening lies past it and
// code 6 hides code 3; with no zones there is nothing to hide it. Equal radii count as out of
// order, while the limits 1e-6 and the rim itself are allowed.
INSTANTIATE_TEST_SUITE_P(
    Table, MaskCheck,
    ::testing::Values(
        CheckCase{"three openings on a 6-unit mirror", 1, 100, 6, ThreeOpenings, 0},
        CheckCase{"new test", 1, 0, 0, {{0, 0}, {0, 0}, {0, 0}}, 1},
        CheckCase{"radius of curvature 0", 1, 0, 6, ThreeOpenings, 2},
        CheckCase{"negative radius of curvature", 1, -50, 6, ThreeOpenings, 2},
        CheckCase{"radius of curvature not a number", 1, NaN, 6, ThreeOpenings, 2},
        CheckCase{"no zones, both mirror values 0: 3 over 2", 1, 0, 0, {}, 3},
        CheckCase{"diameter 0 with openings: 6 over 3", 1, 100, 0, ThreeOpenings, 6},
        CheckCase{"equal effective radii", 0, 100, 6, {{1, 0}, {1, 0}, {2, 0}}, 4},
        CheckCase{"decreasing effective radii", 0, 100, 6, {{1, 0}, {2, 0}, {1.5, 0}}, 4},
        CheckCase{"decreasing and RoC 0: 4 over 2", 0, 0, 6, {{2, 0}, {1, 0}}, 4},
        CheckCase{"zero first radius", 0, 100, 6, {{0, 0}, {1, 0}, {2, 0}}, 1},
        CheckCase{"below 1e-6", 0, 100, 6, {{9e-7, 0}, {1, 0}}, 1},
        CheckCase{"at 1e-6", 0, 100, 6, {{1e-6, 0}, {1, 0}}, 0},
        CheckCase{"zero radii also out of order: 1 over 4", 0, 100, 6, {{0, 0}, {0, 0}}, 1},
        CheckCase{"effective radius at the rim", 0, 100, 6, {{1, 0}, {3, 0}}, 0},
        // Larger than the rim fails the entered-radius test as well, which
        // comes last: code 6, not 5.
        CheckCase{"effective radius past the rim", 0, 100, 6, {{1, 0}, {3.0000001, 0}}, 6},
        CheckCase{"outer radius 3.5, effective 2.80022", 1, 100, 6, {{0, 1}, {1, 2}, {2, 3.5}}, 6},
        CheckCase{"negative inner radius", 1, 100, 6, {{-0.5, 1}, {1, 2}, {2, 3}}, 6},
        CheckCase{"stray outer value -1 with effective radii", 0, 100, 6, {{1, 0}, {2, -1}}, 6},
        CheckCase{"stray outer value past the rim", 0, 100, 6, {{1, 4}, {2, 0}}, 6},
        CheckCase{"negative, decreasing, RoC 0: 6 over 1, 4 and 2", 0, 0, 6, {{-1, 0}, {-2, 0}}, 6},
        CheckCase{"one zone: no order test", 0, 100, 6, {{2, 0}}, 0}),
    ByCaseName());

TEST(MaskCheck, OnlyTheZonesInUseAreTested) {
  TestRecord t = mirror(1, 100, 6, ThreeOpenings);
  // Row 4 is wrong on both sides, below 0 and past the rim, but it counts only once Nmask includes
  // it.
  t.Mask[4][0] = -1;
  t.Mask[4][1] = 10;
  EXPECT_EQ(MaskError(t), 0);
  t.Nmask = 4;
  EXPECT_EQ(MaskError(t), 6);
}

// The radii 2 and 1 are out of order as a pair; with one zone in use there is no pair to compare,
// although row 2 still holds its value.
TEST(MaskCheck, OneZoneSkipsTheOrderOfTheSecond) {
  TestRecord t = mirror(0, 100, 6, {{2, 0}, {1, 0}});
  EXPECT_EQ(MaskError(t), 4);
  t.Nmask = 1;
  EXPECT_EQ(MaskError(t), 0);
}

TEST(MaskCheck, EffectiveBringsTheEffectiveRadiiUpToDate) {
  TestRecord t = mirror(1, 100, 6, ThreeOpenings);
  // Runs before Effective has filled the third column, so the check cannot rely on the caller
  // having done that first.
  EXPECT_EQ(MaskError(t), 0);
  Effective(t);
  EXPECT_NEAR(t.Mask[1][2], 0.603553, 5e-7);
  EXPECT_NEAR(t.Mask[2][2], 1.540569, 5e-7);
  EXPECT_NEAR(t.Mask[3][2], 2.524755, 5e-7);
}

// The outer radius 3.5 is past the rim of a 6-unit mirror, while the zone's
// effective radius is inside it: only the entered-radius test fails.
TEST(MaskCheck, AnOuterRadiusPastTheRimFailsWithAnEffectiveRadiusInside) {
  TestRecord t = mirror(1, 100, 6, {{0, 1}, {1, 2}, {2, 3.5}});
  EXPECT_EQ(MaskError(t), MaskOutOfRange);
  // Zone 3 gives sqrt((4 + 12.25) / 2) = 2.850 and a mean of 2.75, hence 2.800, inside the rim at
  // 3.
  EXPECT_NEAR(::EffectiveRadius(t, 3), 2.800219, 5e-7);
  EXPECT_LE(::EffectiveRadius(t, 3), t.Diam / 2);
}

// A zone count beyond the record's rows, as a damaged test file may hold,
// is checked over the 15 rows there are.
TEST(MaskCheck, AZoneCountPastTheTableStaysInsideIt) {
  std::vector<Zone> zones;
  // Radii 0.1 to 1.5 increase and stay inside the rim, so the 15 real rows are faultless and code
  // 0 is the right answer.
  for (int z = 1; z <= 15; z++) zones.push_back({0.1 * z, 0});
  TestRecord t = mirror(0, 100, 6, zones);
  t.Nmask = 20;
  EXPECT_EQ(MaskError(t), 0);
  EXPECT_EQ(ZoneCount(t), 15);
}

// Lengths no mirror can have and readings larger than the radius of
// curvature, in either unit; they are looked at only once the checks of
// codes 1 to 6 pass, so every description those refuse keeps its code.
TEST(MaskCheck, ValuesNoMirrorCanHave) {
  // The limits are in millimetres: 39370 inches is 999998 mm and passes, 39370.1 inches is just
  // over 1e6 mm and fails. Readings are compared by size, whatever their sign, and may equal the
  // radius. The cases with a tiny radius use a reading of 0, since 0.5 would be beyond it.
  struct Case {
    const char* what;
    int Unit;
    double RoC, Diam, reading;
    int zone_of_reading;
    int code, zone;
  } cases[] = {
      {"an ordinary mirror", 0, 1500, 200, 0.5, 2, MaskValid, 0},
      {"the longest radius", 0, 1e6, 200, 0.5, 2, MaskValid, 0},
      {"a radius beyond", 0, 1.0000001e6, 200, 0.5, 2, MaskRoCUnreal, 0},
      {"a radius beyond, in inches", 1, 39370.1, 8, 0.5, 2, MaskRoCUnreal, 0},
      {"the longest radius, in inches", 1, 39370, 8, 0.5, 2, MaskValid, 0},
      {"the shortest radius", 0, 1e-6, 200, 0, 2, MaskValid, 0},
      {"a radius below", 0, 0.9e-6, 200, 0, 2, MaskRoCUnreal, 0},
      {"a diameter beyond", 0, 1500, 2e6, 0.5, 2, MaskDiamUnreal, 0},
      {"a diameter beyond, in inches", 1, 100, 40000, 0.5, 2, MaskDiamUnreal, 0},
      {"a reading as long as the radius", 0, 1500, 200, -1500, 2, MaskValid, 0},
      {"a reading beyond the radius", 0, 1500, 200, 1500.01, 3, MaskReadingBeyondRoC, 3},
      {"a negative reading beyond", 1, 96.5, 8, -97, 1, MaskReadingBeyondRoC, 1},
      {"a radius beyond and 0 diameter: 6 stands", 0, 2e6, 0, 0.5, 2, MaskOutOfRange, 1},
      {"a reading beyond and RoC 0: 2 stands", 0, 0, 200, 5, 2, MaskRoCNotPositive, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestRecord t = mirror(0, c.RoC, c.Diam, {{10, 0}, {20, 0}, {30, 0}});
    t.Unit = c.Unit;
    // Radii of 10 to 30 would lie past the 4-inch rim of an 8-inch mirror and bring code 6 first,
    // so inch cases use 1, 2 and 3.
    if (c.Unit != 0)
      for (int z = 1; z <= 3; z++) t.Mask[z][0] = z;
    // The reading goes into the second of two sets, so a check that looked only at the first would
    // miss it.
    t.NKE = 2;
    t.KEdata[c.zone_of_reading][1] = c.reading;
    // A value beyond the radius in a set not in use is not looked at.
    t.KEdata[1][3] = 1e9;
    EXPECT_EQ(MaskError(t), c.code);
    EXPECT_EQ(MaskErrorZone(t, MaskError(t)), c.zone);
    if (c.code >= MaskRoCUnreal) {
      // Searching backwards from position 0 can match only at the very start, so this tests the
      // prefix of the message.
      EXPECT_EQ(std::string(MaskErrorText(static_cast<MaskCode>(c.code))).rfind(" Error: ", 0), 0u);
    }
  }
}

// The zone a radius beyond the mirror belongs to: the first such zone.
TEST(MaskCheck, TheZoneOfARadiusBeyondTheMirror) {
  // Zones 3 and 4 both pass the rim at 3, and the lower number is reported.
  TestRecord t = mirror(1, 100, 6, {{0, 1}, {1, 2}, {2, 3.5}, {3, 4}});
  EXPECT_EQ(MaskError(t), MaskOutOfRange);
  EXPECT_EQ(MaskErrorZone(t, MaskOutOfRange), 3);
  // A negative radius is out of range too, so zone 1 now comes before zone 3.
  t.Mask[1][0] = -0.1;
  EXPECT_EQ(MaskErrorZone(t, MaskOutOfRange), 1);
  EXPECT_EQ(MaskErrorZone(t, MaskNotIncreasing), 0) << "no zone for the other codes";
}

}  // namespace

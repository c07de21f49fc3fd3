#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "analysis/conic.h"
#include "analysis/surface.h"
#include "tests/support/record.h"

namespace {

// A test with effective radii entered, in millimetres unless `unit` is 1.
TestRecord Mirror(double RoC, double Diam, const std::vector<double>& radii, int unit = 0, int moving = 1) {
  TestRecord t;
  t.Nmask = static_cast<int>(radii.size());
  t.Mtype2 = 0;
  t.Unit = unit;
  t.Moving = moving;
  t.RoC = RoC;
  t.Diam = Diam;
  t.Def = -1;
  t.NKE = 1;
  for (int z = 1; z <= t.Nmask; z++) t.Mask[z][0] = radii[z - 1];
  return t;
}

// Sets set k of the readings from a function of the effective radius.
void Readings(TestRecord& t, const std::function<double(double)>& f, int k = 0) {
  for (int z = 1; z <= t.Nmask; z++) t.KEdata[z][k] = f(t.Mask[z][0]);
}

// Where the normal of a paraboloid of radius R at x meets the axis, less R.
double ParaboloidReading(double x, double R) { return x * x / (2 * R); }

void ExpectSameProfile(const TestRecord& a, const TestRecord& b, double tol, const char* what) {
  for (int i = 0; i <= Npoint; i++) {
    EXPECT_NEAR(a.Xpoint[i], b.Xpoint[i], 1e-12) << what << " point " << i;
    EXPECT_NEAR(a.Zpoint[i], b.Zpoint[i], tol) << what << " point " << i;
  }
}

struct MirrorCase {
  double RoC, Diam, offset;
  std::vector<double> radii;
};

const MirrorCase kMirrors[] = {
    {1219.2, 152.4, 0, {20, 40, 55, 66, 76.2}},
    {2438.4, 203.2, 12.5, {15, 35, 50, 62, 72, 80, 88, 94, 99, 101.6}},
    {800, 100, -3, {10, 45}},
    {3000, 400, 100, {10, 30, 50, 70, 90, 110, 125, 140, 150, 160, 170, 180, 188, 194, 199}},
};

TEST(Reduction, ParaboloidReadingsGiveTheParaboloid) {
  for (const MirrorCase& m : kMirrors) {
    TestRecord t = Mirror(m.RoC, m.Diam, m.radii);
    Readings(t, [&](double x) { return m.offset + ParaboloidReading(x, m.RoC); });
    EXPECT_EQ(Calc_surface(t, t), m.RoC);
    EXPECT_EQ(t.Zpoint[0], 0);
    EXPECT_EQ(t.X[0], 0);
    EXPECT_EQ(t.X[t.Nmask + 1], m.Diam / 2);
    EXPECT_NEAR(t.Xpoint[Npoint], m.Diam / 2, 1e-13 * m.Diam);
    for (int i = 0; i <= Npoint; i++) {
      double x = t.Xpoint[i];
      EXPECT_NEAR(x, i * m.Diam / 200, 1e-13 * m.Diam);
      EXPECT_NEAR(t.Zpoint[i], x * x / (2 * m.RoC), 1e-12) << "RoC " << m.RoC << " point " << i;
    }
  }
}

TEST(Reduction, EqualReadingsGiveTheSphere) {
  TestRecord t = Mirror(1500, 250, {30, 60, 90, 110, 120});
  Readings(t, [](double) { return 4.25; });
  Calc_surface(t, t);
  for (int i = 0; i <= Npoint; i++) {
    double x = t.Xpoint[i];
    EXPECT_NEAR(t.Zpoint[i], 1500 - std::sqrt(1500.0 * 1500 - x * x), 1e-12) << i;
  }
}

// A mirror with a turned edge and a bump: readings no conic fits.
double Wavy(double x) { return 0.7 + x * x / 2438.4 + 2e-4 * std::sin(x / 9) - 1e-7 * x * x * x; }

TEST(Reduction, SourceUnitConstantAndSetsChangeNothingButTheReadings) {
  const std::vector<double> radii = {12, 30, 45, 58, 70, 80, 88, 95};
  TestRecord base = Mirror(1219.2, 203.2, radii);
  Readings(base, Wavy);
  Calc_surface(base, base);

  TestRecord fixed = Mirror(1219.2, 203.2, radii, 0, 0);
  Readings(fixed, [](double x) { return 2 * Wavy(x); });
  Calc_surface(fixed, fixed);
  ExpectSameProfile(base, fixed, 1e-13, "fixed source");

  TestRecord shifted = Mirror(1219.2, 203.2, radii);
  Readings(shifted, [](double x) { return Wavy(x) - 17.3; });
  Calc_surface(shifted, shifted);
  ExpectSameProfile(base, shifted, 1e-12, "constant added");

  std::vector<double> inch_radii;
  for (double r : radii) inch_radii.push_back(r / MmPerInch);
  TestRecord inches = Mirror(1219.2 / MmPerInch, 203.2 / MmPerInch, inch_radii, 1);
  Readings(inches, [](double x) { return Wavy(x * MmPerInch) / MmPerInch; });
  EXPECT_NEAR(Calc_surface(inches, inches), 1219.2, 1e-12);
  ExpectSameProfile(base, inches, 1e-12, "inches");

  TestRecord sets = Mirror(1219.2, 203.2, radii);
  sets.NKE = 3;
  Readings(sets, [](double x) { return Wavy(x) + 0.1; }, 0);
  Readings(sets, [](double x) { return Wavy(x) - 0.3; }, 1);
  Readings(sets, [](double x) { return Wavy(x) + 0.2; }, 2);
  Calc_surface(sets, sets);
  for (int z = 1; z <= sets.Nmask; z++) EXPECT_NEAR(sets.KE[z], Wavy(radii[z - 1]), 1e-15);
  ExpectSameProfile(base, sets, 1e-12, "three sets");
}

TEST(Reduction, TwoZonesGiveTheConicThroughBothReadings) {
  // With readings no conic fits, a fit through only some of them leaves a
  // deviation; with two zones the fitted conic must carry both exactly.
  const double R = 2000;
  TestRecord t = Mirror(R, 250, {40, 100});
  t.KEdata[1][0] = 1 + ParaboloidReading(40, R);
  t.KEdata[2][0] = 1 + ParaboloidReading(100, R) + 0.05;
  Calc_surface(t, t);
  double alfa = (t.KEdata[2][0] - t.KEdata[1][0]) / (100.0 * 100 - 40.0 * 40);
  double SC = -2 * R * alfa;
  double worst = 0;
  for (int i = 0; i <= Npoint; i++)
    worst = std::fmax(worst, std::fabs(t.Zpoint[i] - conic(t.Xpoint[i], SC, R)));
  EXPECT_LT(worst, 1e-7);  // what is left: the conic's normals are not exactly R + alfa X^2

  TestRecord three = Mirror(R, 250, {40, 70, 100});
  three.KEdata[1][0] = t.KEdata[1][0];
  three.KEdata[2][0] = 1 + ParaboloidReading(70, R);
  three.KEdata[3][0] = t.KEdata[2][0];
  Calc_surface(three, three);
  double worst3 = 0;
  for (int i = 0; i <= Npoint; i++)
    worst3 = std::fmax(worst3, std::fabs(three.Zpoint[i] - conic(three.Xpoint[i], SC, R)));
  EXPECT_GT(worst3, 50 * worst);  // the same outer readings, and a middle zone off that conic
}

TEST(Reduction, ZonesNarrowerThanTheProfileStep) {
  // Profile step 1 mm; four zone radii within 0.6 mm, then the rest.
  TestRecord t = Mirror(1600, 200, {10, 10.2, 10.4, 10.6, 50, 99.7, 99.8, 99.9});
  Readings(t, [](double x) { return ParaboloidReading(x, 1600); });
  Calc_surface(t, t);
  for (int i = 0; i <= Npoint; i++)
    EXPECT_NEAR(t.Zpoint[i], t.Xpoint[i] * t.Xpoint[i] / 3200, 1e-12) << i;

  // Readings off the paraboloid in the three narrow zones only, by amounts
  // that leave the least-squares conic the paraboloid (their sum and their
  // sum weighted by X^2 are 0).  From point 14 on the walk has caught up:
  // the deviation there is one quadratic in x.  Points 11 to 13 still use
  // the narrow zones behind them, so they lie off that quadratic.
  const double d[3] = {4.2 * 0.01, -8.32 * 0.01, 4.12 * 0.01};
  for (int z = 2; z <= 4; z++) t.KEdata[z][0] += d[z - 2];
  Calc_surface(t, t);
  auto dev = [&](int i) { return t.Zpoint[i] - t.Xpoint[i] * t.Xpoint[i] / 3200; };
  auto quadratic = [&](int i) {  // through points 14, 15 and 16, at point i
    double a = i - 14.0, b = i - 15.0, c = i - 16.0;
    return dev(14) * b * c / 2 - dev(15) * a * c + dev(16) * a * b / 2;
  };
  EXPECT_NEAR(dev(20), quadratic(20), 1e-13);
  EXPECT_NEAR(dev(40), quadratic(40), 1e-12);
  for (int i = 11; i <= 13; i++) EXPECT_GT(std::fabs(dev(i) - quadratic(i)), 1e-8) << i;
  for (int i = 0; i <= Npoint; i++) EXPECT_TRUE(std::isfinite(t.Zpoint[i])) << i;
}

TEST(Reduction, OutermostZoneAtTheEdge) {
  // A diameter whose last profile radius, (100 D)/200, rounds above D/2.
  double D = 0;
  for (double d = 100.001; d < 101; d += 0.001)
    if ((100 * d) / 200 > d / 2) {
      D = d;
      break;
    }
  ASSERT_GT(D, 0);
  TestRecord t = Mirror(900, D, {10, 25, 40, D / 2});
  Readings(t, Wavy);
  Calc_surface(t, t);
  ASSERT_GT(t.Xpoint[Npoint], t.X[t.Nmask]);
  for (int i = 0; i <= Npoint; i++) ASSERT_TRUE(std::isfinite(t.Zpoint[i])) << i;
  // The edge point continues the curve of the points before it.
  double extrapolated = 3 * t.Zpoint[99] - 3 * t.Zpoint[98] + t.Zpoint[97];
  EXPECT_NEAR(t.Zpoint[100], extrapolated, 1e-6);

  t.Mask[4][0] = 45;  // the edge beyond the last zone: the walk stops at the edge entry
  Calc_surface(t, t);
  ASSERT_GT(t.Xpoint[Npoint], t.X[t.Nmask + 1]);
  EXPECT_NEAR(t.Zpoint[100], 3 * t.Zpoint[99] - 3 * t.Zpoint[98] + t.Zpoint[97], 1e-6);

  t.Diam = 80;  // the edge exactly at the outermost radius, no rounding
  t.Mask[4][0] = 40;
  Calc_surface(t, t);
  for (int i = 0; i <= Npoint; i++) ASSERT_TRUE(std::isfinite(t.Zpoint[i])) << i;
}

TEST(Reduction, ReadingsThatCannotBelongToAMirrorStayFinite) {
  struct Bad {
    const char* what;
    double r1, r2, r3;
  };
  const Bad cases[] = {
      {"reading at minus the radius", -1000, 0, 0.3},
      {"readings far beyond the radius", 5e4, -3e4, 2e4},
      {"fitted ellipsoid ends inside the mirror", 0, -900, -2400},
  };
  for (const Bad& b : cases) {
    TestRecord t = Mirror(1000, 200, {30, 60, 99});
    t.KEdata[1][0] = b.r1;
    t.KEdata[2][0] = b.r2;
    t.KEdata[3][0] = b.r3;
    EXPECT_EQ(Calc_surface(t, t), 1000) << b.what;
    for (int i = 0; i <= Npoint; i++) EXPECT_TRUE(std::isfinite(t.Zpoint[i])) << b.what << " point " << i;
  }
  // Readings 0 fit a sphere of radius 50 exactly, and the second zone lies on
  // its rim: the normal there never meets the axis.
  TestRecord rim = Mirror(50, 120, {30, 50});
  Calc_surface(rim, rim);
  for (int i = 0; i <= Npoint; i++) EXPECT_TRUE(std::isfinite(rim.Zpoint[i])) << i;

  TestRecord one = Mirror(1000, 200, {50});  // a single zone, as a file may hold
  one.KEdata[1][0] = 2;
  Calc_surface(one, one);
  for (int i = 0; i <= Npoint; i++) EXPECT_TRUE(std::isfinite(one.Zpoint[i])) << i;
}

}  // namespace

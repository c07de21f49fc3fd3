/*
 * Checks the height and slope of a conic surface in three ways: against closed forms for each kind
 * of conic, against each other by numerical differentiation, and at the rim where the surface
 * turns vertical. The closed forms sit in one table whose rows each test both functions with the
 * same tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/conic.h"

namespace {

struct Case {
  const char* what;
  double x, b, R;
  double height, slope;  // expected values
  double tol;            // 0 asks for equality to the last digit
};

void ExpectNear(double got, double want, double tol, const char* what) {
  if (tol == 0)
    EXPECT_EQ(got, want) << what;
  else
    EXPECT_NEAR(got, want, tol) << what;
}

TEST(Conic, HeightAndSlopeForEachKindOfSurface) {
  const double R = 1000;
  // Past its extent a surface has no real height, and both functions are expected to return 0.
  // With b = 1 and R = 1000 the surface ends at 1000/sqrt(2), about 707.1, so x = 710 lies just
  // outside.
  const Case cases[] = {
      {"vertex, paraboloid", 0, -1, R, 0, 0, 0},
      {"vertex, sphere", 0, 0, R, 0, 0, 0},
      {"vertex, hyperboloid", 0, -3, -R, 0, 0, 0},
      {"paraboloid", 100, -1, R, 100.0 * 100 / (2 * R), 100 / R, 0},
      {"paraboloid, far out", 5000, -1, R, 5000.0 * 5000 / (2 * R), 5000 / R, 0},
      {"paraboloid, negative x", -37.5, -1, R, 37.5 * 37.5 / (2 * R), -37.5 / R, 0},
      {"sphere", 600, 0, R, R - std::sqrt(R * R - 600.0 * 600), 600 / std::sqrt(R * R - 600.0 * 600), 1e-12},
      {"sphere, negative radius", 600, 0, -R, -(R - std::sqrt(R * R - 600.0 * 600)),
       -600 / std::sqrt(R * R - 600.0 * 600), 1e-12},
      // z = R/(1+b) * (1 - sqrt(1 - (1+b) x^2/R^2)), hyperboloid b = -2
      {"hyperboloid", 800, -2, R, -R * (1 - std::sqrt(1 + 0.64)), 800 / (R * std::sqrt(1 + 0.64)), 1e-12},
      {"oblate ellipsoid", 300, 1.5, R, R / 2.5 * (1 - std::sqrt(1 - 2.5 * 0.09)),
       300 / (R * std::sqrt(1 - 2.5 * 0.09)), 1e-12},
      {"sphere beyond its extent", 1000.5, 0, R, 0, 0, 0},
      {"ellipsoid beyond its extent", 710, 1, R, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ExpectNear(conic(c.x, c.b, c.R), c.height, c.tol, c.what);
    ExpectNear(Dconic(c.x, c.b, c.R), c.slope, c.tol, c.what);
  }
}

TEST(Conic, SlopeIsTheDerivativeOfTheHeight) {
  // The largest b, 0.7, ends at 900/sqrt(1.7), about 690, so the last x of 380 is still well on
  // the surface.
  const double bs[] = {-4, -1.2, -1, -0.5, 0, 0.7};
  for (double b : bs)
    for (double x = 10; x < 400; x += 37) {
      // The central difference's error shrinks with h squared, but a much smaller h would lose
      // digits in subtracting two nearly equal heights.
      double h = 1e-3;
      double numeric = (conic(x + h, b, 900) - conic(x - h, b, 900)) / (2 * h);
      EXPECT_NEAR(Dconic(x, b, 900), numeric, 1e-9) << "b " << b << " x " << x;
      EXPECT_EQ(conic(-x, b, 900), conic(x, b, 900));
      EXPECT_EQ(Dconic(-x, b, 900), -Dconic(x, b, 900));
    }
}

TEST(Conic, RimOfTheSphereGivesItsRadiusAndAFiniteSlope) {
  EXPECT_EQ(conic(1000, 0, 1000), 1000);
  EXPECT_EQ(conic(500, 3, 1000), 500.0 * 500 / 1000);  // det is exactly 0 at R/sqrt(1+b)
  // The true slope at the rim is infinite, so only a finite result is asked for, not a particular
  // value.
  EXPECT_TRUE(std::isfinite(Dconic(1000, 0, 1000)));
  EXPECT_TRUE(std::isfinite(Dconic(500, 3, 1000)));
  EXPECT_TRUE(std::isfinite(Dconic(-1000, 0, 1000)));
}

}  // namespace

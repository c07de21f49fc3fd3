#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "analysis/conic.h"
#include "analysis/metrics.h"
#include "tests/support/record.h"

namespace {

// A profile on a mirror of diameter D mm: the desired conic of radius R
// plus an error e(x) in millimetres.
TestRecord Profile(double D, double Def, double R, const std::function<double(double)>& e) {
  TestRecord t;
  t.Unit = 0;
  t.Diam = D;
  t.Def = Def;
  for (int i = 0; i <= Npoint; i++) {
    t.Xpoint[i] = (i * D) / (Npoint * 2);
    t.Zpoint[i] = conic(t.Xpoint[i], Def, R) + e(t.Xpoint[i]);
  }
  return t;
}

TEST(Metrics, ProfileEqualToTheReference) {
  struct Case {
    double D, Def, R;
  } cases[] = {{150, -1, 1200}, {200, 0, 1600}, {300, -1.2, 2000}, {100, 0.5, 400}};
  for (const Case& c : cases) {
    TestRecord t = Profile(c.D, c.Def, c.R, [](double) { return 0.0; });
    EXPECT_EQ(Volume(t, t, c.R), 0);
    EXPECT_EQ(Calc_WRMS(t, t, c.R), 0);
    EXPECT_EQ(t.WRMS, 0);
    EXPECT_EQ(t.WaveRating, 1000);
    EXPECT_EQ(t.dzmax, 9.9e-05);
    EXPECT_EQ(t.dzmin, 0);
    EXPECT_EQ(t.TEmax, 0);
    for (int i = 0; i <= Npoint; i++) {
      EXPECT_EQ(t.dz[i], 0);
      EXPECT_EQ(t.TE[i], 0);
    }
  }
}

TEST(Metrics, PeakToValleyRatingAndTransverseError) {
  // A cone of lambda/8 mm from centre to edge: P-V 1/8 wave on the surface,
  // and a constant slope, so a constant transverse error.
  const double D = 200, pv = lambda / 8;
  TestRecord t = Profile(D, -1, 1600, [&](double x) { return -pv * x / (D / 2); });
  Volume(t, t, 1600);
  EXPECT_NEAR(t.WaveRating, 8, 1e-9);
  EXPECT_EQ(t.dzmax, 9.9e-05);  // floored for the plot after the rating was taken
  EXPECT_NEAR(t.dzmin, -pv, 1e-15);
  EXPECT_EQ(t.dz[Npoint], 0);
  EXPECT_NEAR(t.dz[0], pv, 1e-15);
  double te = 2 * D * (pv / (D / 2)) / lambda;  // 0.5 lambda f/D
  EXPECT_EQ(t.TE[0], 0);
  for (int i = 1; i <= Npoint; i++) EXPECT_NEAR(t.TE[i], -te, 1e-9) << i;
  EXPECT_NEAR(t.TEmax, te, 1e-9);

  // The same test in inches: the diameter is converted, the rating is not.
  TestRecord in = t;
  in.Unit = 1;
  in.Diam = D / MmPerInch;
  Volume(in, in, 1600);
  EXPECT_NEAR(in.TEmax, te, 1e-9);
  EXPECT_NEAR(in.WaveRating, 8, 1e-9);

  // At most 0.001 wave: rated 1000, and the plot's floor on dzmax.
  TestRecord tiny = Profile(D, -1, 1600, [](double x) { return lambda * 0.0009 * x / 100; });
  Volume(tiny, tiny, 1600);
  EXPECT_EQ(tiny.WaveRating, 1000);
  EXPECT_EQ(tiny.dzmax, 9.9e-05);
}

TEST(Metrics, VolumeIsTheSumOverRings) {
  // dz = a (x/r)^2 at x = i dx: sum of a (i/100)^2 dx (i dx) 2 pi = 2 pi a dx^2 101^2 / 4.
  const double D = 200, a = 0.0003;
  TestRecord t = Profile(D, 0, 1500, [&](double x) { return a * (x / 100) * (x / 100); });
  double vol = Volume(t, t, 1500);
  EXPECT_NEAR(vol, 2 * 3.1415926 * a * 1.0 * 101 * 101 / 4, 1e-12);
  EXPECT_NE(vol, 2 * M_PI * a * 101 * 101 / 4);  // the stored pi, not the full constant
}

TEST(Metrics, WeightedRmsIsTheAreaWeightedSpreadOfTheError) {
  const double D = 250, R = 2000;
  struct Case {
    const char* what;
    std::function<double(double)> e;
  } cases[] = {
      {"turned edge", [](double x) { return x > 100 ? 2e-4 * (x - 100) / 25 : 0.0; }},
      {"zone", [](double x) { return 5e-5 * std::sin(x / 20); }},
      {"spherical aberration", [](double x) { return 1e-10 * x * x * x * x; }},
  };
  for (const auto& c : cases) {
    TestRecord t = Profile(D, -1, R, c.e);
    // Two passes: the weighted mean first, then the weighted mean square about it.
    double w = 0, m = 0;
    for (int i = 1; i <= Npoint; i++) {
      w += t.Xpoint[i];
      m += t.Xpoint[i] * c.e(t.Xpoint[i]);
    }
    m /= w;
    double s = 0;
    for (int i = 1; i <= Npoint; i++) s += t.Xpoint[i] * (c.e(t.Xpoint[i]) - m) * (c.e(t.Xpoint[i]) - m);
    double want = 2 * std::sqrt(s / w) / lambda;
    EXPECT_NEAR(Calc_WRMS(t, t, R), want, 1e-9 * want) << c.what;
    EXPECT_EQ(t.WRMS, Calc_WRMS(t, t, R));

    // A constant height changes none of the results.
    TestRecord lifted = t;
    for (int i = 0; i <= Npoint; i++) lifted.Zpoint[i] += 0.37;
    EXPECT_NEAR(Calc_WRMS(lifted, lifted, R), want, 1e-6 * want) << c.what;
    double vol = Volume(t, t, R), lvol = Volume(lifted, lifted, R);
    EXPECT_NEAR(lvol, vol, 1e-9 * vol) << c.what;
    EXPECT_NEAR(lifted.WaveRating, t.WaveRating, 1e-6 * t.WaveRating) << c.what;
  }
  // An error equal at every point: no spread, and never a negative square.
  for (double c = 0.001; c < 1; c *= 1.37) {
    TestRecord flat = Profile(D, -1, R, [&](double) { return c; });
    double wrms = Calc_WRMS(flat, flat, R);
    EXPECT_TRUE(wrms >= 0 && wrms < 1e-4) << c << " gives " << wrms;
  }
}

double W(TestRecord& t, double R0) { return Calc_WRMS(t, t, R0); }

TEST(BestFocus, NeverWorseThanTheRadiusAndNearTheTrueMinimum) {
  const double R = 1800, D = 250;
  struct Case {
    const char* what;
    double trueR;  // radius of the conic the surface follows
    std::function<double(double)> e;
  } cases[] = {
      {"defocus only", 1803.7, [](double) { return 0.0; }},
      {"defocus, other side", 1799.2, [](double) { return 0.0; }},
      {"undercorrected", 1800, [](double x) { return 4e-10 * x * x * x * x; }},
      {"zone and defocus", 1801.1, [](double x) { return 1e-4 * std::cos(x / 15); }},
  };
  for (const auto& c : cases) {
    TestRecord t = Profile(D, -1, c.trueR, c.e);
    double R0 = MinError1(t, t, R);
    double best = W(t, R0);
    EXPECT_LE(best, W(t, R)) << c.what;
    // A fine scan around the answer finds nothing noticeably better.
    double scan = best;
    for (double r = R - 10; r <= R + 10; r += 0.001) scan = std::fmin(scan, W(t, r));
    EXPECT_LE(best, scan + 1e-3 * W(t, R) + 1e-6) << c.what;
  }
}

TEST(BestFocus, ReturnsTheRadiusItselfWhenNeitherNeighbourIsBetter) {
  const double radii[] = {900, 1524, 2438.4};
  for (double R : radii) {
    TestRecord t = Profile(200, -1, R, [](double x) { return 2e-5 * std::sin(x / 30); });
    // Find the best focus first, then start there: nothing nearby is better.
    double R0 = MinError1(t, t, R);
    if (W(t, R0 + 0.0001) < W(t, R0) || W(t, R0 - 0.0001) < W(t, R0)) continue;
    EXPECT_EQ(MinError1(t, t, R0), R0) << R;
  }
  TestRecord exact = Profile(200, -1, 1000, [](double) { return 0.0; });
  EXPECT_EQ(MinError1(exact, exact, 1000), 1000);
}

TEST(BestFocus, SurfaceTooFarFromTheConicEndsFinite) {
  // Readings no mirror gives: the error keeps falling as the radius moves
  // away; the search stops by itself with a finite radius no worse than R.
  TestRecord t = Profile(200, -1, 1e9, [](double) { return 0.0; });
  double R0 = MinError1(t, t, 100);
  EXPECT_TRUE(std::isfinite(R0));
  EXPECT_GT(R0, 0);
  EXPECT_LE(W(t, R0), W(t, 100));
}

}  // namespace

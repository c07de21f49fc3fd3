#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "analysis/diffraction.h"
#include "analysis/metrics.h"
#include "app/bessel.h"
#include "tests/support/record.h"

namespace {

// A mirror of diameter D mm with the surface error e(x) in millimetres,
// already shifted as Volume leaves it.
TestRecord Error(double D, const std::function<double(double)>& e) {
  TestRecord t;
  ComputeBessel(t);
  t.Diam = D;
  for (int i = 0; i <= Npoint; i++) {
    t.Xpoint[i] = (i * D) / (Npoint * 2);
    t.dz[i] = e(t.Xpoint[i]);
  }
  return t;
}

struct Profile {
  double alfa[105], Inten[105], Inten1[105];
};

Profile Intensity(const TestRecord& t, double D, double cob, int K) {
  Profile p;
  Calc_intensity(t, D, cob, K, p.alfa, p.Inten, p.Inten1);
  return p;
}

TEST(Diffraction, PerfectMirror) {
  TestRecord t = Error(200, [](double) { return 0.0; });
  Profile p = Intensity(t, 200, 0, 100);
  // The table's pi against the stored pi of the normalisation.
  double centre = (std::numbers::pi / pi) * (std::numbers::pi / pi);
  EXPECT_NEAR(p.Inten[0], centre, 1e-15);
  EXPECT_NEAR(p.Inten[0], 1 + 3.4e-8, 1e-9);
  for (int k = 0; k <= 100; k++) {
    EXPECT_EQ(p.Inten1[k], p.Inten[k]) << k;
    EXPECT_NEAR(p.alfa[k], k * lambda / 2000, 1e-18) << k;
  }
  // Airy pattern: the first dark ring at 1.22 lambda/D, the profile's k = 12.
  EXPECT_LT(p.Inten[12], 1e-3);
  EXPECT_GT(p.Inten[5], 0.4);
  StrehlEER(t, 200, 0);
  EXPECT_EQ(t.Strehl, 1);
  EXPECT_EQ(t.EER, 1);
}

TEST(Diffraction, ObstructionKeepsStrehlAndLowersEncircledEnergy) {
  struct Case {
    double cob, eer;
  } cases[] = {{20, 0.952}, {50, 0.766}, {80, 0.596}};
  for (const Case& c : cases) {
    TestRecord t = Error(150, [](double) { return 0.0; });
    StrehlEER(t, 150, c.cob);
    EXPECT_NEAR(t.Strehl, 1, 1e-12) << c.cob;
    EXPECT_NEAR(t.EER, c.eer, 0.0005) << c.cob;
  }
}

TEST(Diffraction, ObstructionCoversWholePercentPoints) {
  TestRecord t = Error(200, [](double x) { return 1e-4 * std::sin(x / 7); });
  Profile p127 = Intensity(t, 200, 12.7, 20);
  Profile p12 = Intensity(t, 200, 12, 20);
  Profile p13 = Intensity(t, 200, 13, 20);
  Profile open = Intensity(t, 200, 0, 20);
  for (int k = 0; k <= 20; k++) {
    EXPECT_EQ(p127.Inten1[k], p12.Inten1[k]) << k;
    EXPECT_NE(p127.Inten1[k], p13.Inten1[k]) << k;
    // The ideal profile knows neither the error nor the obstruction.
    EXPECT_EQ(p13.Inten[k], open.Inten[k]) << k;
  }
  TestRecord perfect = Error(200, [](double) { return 0.0; });
  Profile ideal = Intensity(perfect, 200, 50, 20);
  for (int k = 0; k <= 20; k++) EXPECT_EQ(ideal.Inten[k], open.Inten[k]) << k;
}

TEST(Diffraction, OnlyDifferencesOfPhaseCount) {
  const double pistons[] = {1e-5, 0.000137, 0.01};
  for (double c : pistons) {
    TestRecord t = Error(254, [&](double) { return c; });
    StrehlEER(t, 254, 0);
    EXPECT_NEAR(t.Strehl, 1, 1e-12) << c;
    EXPECT_NEAR(t.EER, 1, 1e-12) << c;
  }
}

TEST(Diffraction, StrehlFollowsTheMarechalLawForSmallSmoothErrors) {
  // Not the sums of the profile: the Strehl ratio of a small smooth error is
  // close to exp(-(2 pi sigma)^2), sigma the RMS wavefront error in waves.
  struct Case {
    const char* what;
    std::function<double(double)> e;
  } cases[] = {
      {"spherical aberration", [](double x) { return 5e-13 * x * x * x * x; }},
      {"turned edge", [](double x) { return x > 70 ? 6e-8 * (x - 70) * (x - 70) : 0.0; }},
      {"central hill", [](double x) { return 4e-5 * std::exp(-x * x / 800); }},
      {"zone", [](double x) { return 2.5e-5 * std::cos(x / 12); }},
  };
  for (const auto& c : cases) {
    TestRecord t = Error(200, c.e);
    for (int i = 0; i <= Npoint; i++) t.Zpoint[i] = t.dz[i];  // the reference: a plane
    t.Def = 0;
    Volume(t, t, 1e12);
    double wrms = Calc_WRMS(t, t, 1e12);
    ASSERT_GT(wrms, 0.02) << c.what;
    ASSERT_LT(wrms, 0.08) << c.what;
    StrehlEER(t, 200, 0);
    double marechal = std::exp(-(2 * std::numbers::pi * wrms) * (2 * std::numbers::pi * wrms));
    EXPECT_NEAR(t.Strehl, marechal, 0.005) << c.what << " wrms " << wrms;
    EXPECT_LT(t.EER, 1) << c.what;
  }
}

}  // namespace

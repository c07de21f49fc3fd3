// Every description a real mirror can have gives finite results: diameters
// from 50 mm to 10 m, focal ratios from f/2 to f/20, one to fifteen zones of
// either mask type, readings anywhere within a tenth of the radius of
// curvature, in either unit, with either light source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "analysis/diffraction.h"
#include "analysis/mask.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "files/report.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace {

void random_mirror(TestRecord& t, std::mt19937& rng) {
  auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  auto integer = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  t.Unit = integer(0, 1);
  double unit = t.Unit ? MmPerInch : 1;
  double D = std::exp(uniform(std::log(50.0), std::log(10000.0)));
  t.Diam = D / unit;
  t.RoC = 2 * uniform(2, 20) * t.Diam;
  t.Def = uniform(-3, 1);
  t.Moving = integer(0, 1);
  t.Mtype2 = integer(0, 1);
  t.Nmask = integer(2, 15);
  t.NKE = integer(1, 4);
  // Zone edges strictly increasing from the centre to the rim.
  double edges[17];
  edges[0] = integer(0, 1) ? 0 : uniform(0.001, 0.2) * t.Diam / 2;
  for (int z = 1; z <= t.Nmask; z++) edges[z] = edges[z - 1] + uniform(0.05, 1);
  double scale = (t.Diam / 2 - edges[0]) / (edges[t.Nmask] - edges[0]) * uniform(0.7, 1);
  for (int z = 1; z <= t.Nmask; z++) {
    double inner = edges[0] + (edges[z - 1] - edges[0]) * scale;
    double outer = edges[0] + (edges[z] - edges[0]) * scale;
    t.Mask[z][0] = t.Mtype2 ? inner : (inner + outer) / 2;
    t.Mask[z][1] = t.Mtype2 ? outer : 0;
    for (int k = 0; k < t.NKE; k++) t.KEdata[z][k] = uniform(-0.1, 0.1) * t.RoC;
  }
}

bool finite_results(const TestRecord& t, double vol) {
  bool ok = std::isfinite(vol) && std::isfinite(t.WRMS) && std::isfinite(t.WaveRating) &&
            std::isfinite(t.TEmax) && std::isfinite(t.Strehl) && std::isfinite(t.EER) &&
            std::isfinite(t.dzmax);
  for (int i = 0; i <= Npoint; i++)
    ok = ok && std::isfinite(t.dz[i]) && std::isfinite(t.TE[i]) && std::isfinite(t.Zpoint[i]);
  return ok;
}

TEST(RealMirrors, GiveFiniteResultsAndReports) {
  std::string dir = make_temp_dir();
  InDirectory in(dir);
  std::mt19937 rng(2026);
  for (int n = 0; n < 1500; n++) {
    TestRecord t = started_record();
    random_mirror(t, rng);
    std::strcpy(t.Fname, "real.vlm");
    ASSERT_EQ(MaskError(t), 0) << n;
    double R = Calc_surface(t, t);
    double D = LengthMm(t, t.Diam);
    double R0 = MinError1(t, t, R);
    double vol = Volume(t, t, R0);
    Calc_WRMS(t, t, R0);
    StrehlEER(t, D, std::uniform_real_distribution<double>(0, 80)(rng));
    ASSERT_TRUE(finite_results(t, vol)) << "mirror " << n << " D " << t.Diam << " RoC " << t.RoC;
    if (n % 10 == 0) {
      PrintRes(t, t, t);
      const std::string text = ReadBytes("real.res");
      ASSERT_EQ(text.find("nan"), std::string::npos) << text;
      ASSERT_EQ(text.find("inf"), std::string::npos) << text;
    }
  }
}

}  // namespace

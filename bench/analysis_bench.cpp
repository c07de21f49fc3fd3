// The analysis pipeline as a screen runs it on entry, and the diffraction
// profile of the F6 and F7 screens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/session.h"
#include "analysis/diffraction.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "app/bessel.h"

namespace {

// An 8 inch f/6 mirror with a turned edge and a zone, inner/outer mask.
Session Test(int zones) {
  Session t;
  ComputeBessel(t.reduction);
  t.test.Nmask = zones;
  t.test.Mtype2 = 1;
  t.test.Unit = 1;
  t.test.Moving = 0;
  t.test.RoC = 96;
  t.test.Diam = 8;
  t.test.Def = -1;
  t.test.NKE = 2;
  for (int z = 1; z <= zones; z++) {
    double r1 = 4.0 * (z - 1) / zones, r2 = 4.0 * z / zones;
    t.test.Mask[z][0] = r1;
    t.test.Mask[z][1] = r2;
    double x = (r1 + r2) / 2;
    double y = 2 * (x * x / (2 * 96)) + 0.02 * std::sin(x * 2) + (x > 3.5 ? 0.04 * (x - 3.5) : 0);
    t.test.KEdata[z][0] = y + 0.001;
    t.test.KEdata[z][1] = y - 0.001;
  }
  return t;
}

void Pipeline(benchmark::State& state) {
  Session t = Test(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    double R = Calc_surface(t.test, t.reduction);
    double R0 = MinError1(t.test, t.reduction, R);
    benchmark::DoNotOptimize(Volume(t.test, t.reduction, R0));
    Calc_WRMS(t.test, t.reduction, R0);
    StrehlEER(t.reduction, t.test.Diam * 25.4, 0);
    benchmark::DoNotOptimize(t.reduction.Strehl);
  }
  state.counters["WRMS"] = t.reduction.WRMS;
}
BENCHMARK(Pipeline)->Arg(5)->Arg(15)->Unit(benchmark::kMicrosecond);

void IntensityProfile(benchmark::State& state) {
  Session t = Test(5);
  double R = Calc_surface(t.test, t.reduction);
  double R0 = MinError1(t.test, t.reduction, R);
  Volume(t.test, t.reduction, R0);
  double alfa[205], Inten[205], Inten1[205];
  for (auto _ : state) {
    Calc_intensity(t.reduction, t.test.Diam * 25.4, 20, 100, alfa, Inten, Inten1);
    benchmark::DoNotOptimize(Inten1[50]);
  }
}
BENCHMARK(IntensityProfile)->Unit(benchmark::kMicrosecond);

// The Bessel table that every start without bessel.dat computes.
void BesselTable(benchmark::State& state) {
  auto r = std::make_unique<Reduction>();
  for (auto _ : state) {
    ComputeBessel(*r);
    benchmark::DoNotOptimize(r->Bessel[1000]);
  }
}
BENCHMARK(BesselTable)->Unit(benchmark::kMicrosecond);

// The same table from the C++ library's std::cyl_bessel_j, as it was made
// before: side by side with the C library's j0 above, which gives it within
// 2e-14.
void BesselTableFromCylBesselJ(benchmark::State& state) {
  auto r = std::make_unique<Reduction>();
  for (auto _ : state) {
    for (int n = 0; n <= 1000; n++)
      r->Bessel[n] = std::numbers::pi * std::cyl_bessel_j(0.0, 2.0 * std::numbers::pi * n / 100.0);
    benchmark::DoNotOptimize(r->Bessel[1000]);
  }
}
BENCHMARK(BesselTableFromCylBesselJ)->Unit(benchmark::kMicrosecond);

}  // namespace

// The analysis pipeline as a screen runs it on entry, and the diffraction
// profile of the F6 and F7 screens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "analysis/diffraction.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "app/bessel.h"

namespace {

// An 8 inch f/6 mirror with a turned edge and a zone, inner/outer mask.
TestRecord Test(int zones) {
  TestRecord t;
  ComputeBessel(t);
  t.Nmask = zones;
  t.Mtype2 = 1;
  t.Unit = 1;
  t.Moving = 0;
  t.RoC = 96;
  t.Diam = 8;
  t.Def = -1;
  t.NKE = 2;
  for (int z = 1; z <= zones; z++) {
    double r1 = 4.0 * (z - 1) / zones, r2 = 4.0 * z / zones;
    t.Mask[z][0] = r1;
    t.Mask[z][1] = r2;
    double x = (r1 + r2) / 2;
    double y = 2 * (x * x / (2 * 96)) + 0.02 * std::sin(x * 2) + (x > 3.5 ? 0.04 * (x - 3.5) : 0);
    t.KEdata[z][0] = y + 0.001;
    t.KEdata[z][1] = y - 0.001;
  }
  return t;
}

void Pipeline(benchmark::State& state) {
  TestRecord t = Test(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    double R = Calc_surface(t, t);
    double R0 = MinError1(t, t, R);
    benchmark::DoNotOptimize(Volume(t, t, R0));
    Calc_WRMS(t, t, R0);
    StrehlEER(t, t.Diam * 25.4, 0);
    benchmark::DoNotOptimize(t.Strehl);
  }
  state.counters["WRMS"] = t.WRMS;
}
BENCHMARK(Pipeline)->Arg(5)->Arg(15)->Unit(benchmark::kMicrosecond);

void IntensityProfile(benchmark::State& state) {
  TestRecord t = Test(5);
  double R = Calc_surface(t, t);
  double R0 = MinError1(t, t, R);
  Volume(t, t, R0);
  double alfa[205], Inten[205], Inten1[205];
  for (auto _ : state) {
    Calc_intensity(t, t.Diam * 25.4, 20, 100, alfa, Inten, Inten1);
    benchmark::DoNotOptimize(Inten1[50]);
  }
}
BENCHMARK(IntensityProfile)->Unit(benchmark::kMicrosecond);

// The Bessel table that every start without bessel.dat computes.
void BesselTable(benchmark::State& state) {
  auto t = std::make_unique<TestRecord>();
  for (auto _ : state) {
    ComputeBessel(*t);
    benchmark::DoNotOptimize(t->Bessel[1000]);
  }
}
BENCHMARK(BesselTable)->Unit(benchmark::kMicrosecond);

}  // namespace

// The analysis pipeline as a screen runs it on entry, and the diffraction
// profile of the F6 and F7 screens.  Each benchmark also counts the heap
// allocations made inside the timed loop, which must stay 0.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "analysis/diffraction.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "app/bessel.h"

namespace {
long allocations = 0;
}

void* operator new(std::size_t n) {
  allocations++;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    double y = 2 * (x * x / (2 * 96)) + 0.002 * std::sin(x * 2) + (x > 3.5 ? 0.004 * (x - 3.5) : 0);
    t.KEdata[z][0] = y + 0.001;
    t.KEdata[z][1] = y - 0.001;
  }
  return t;
}

void Pipeline(benchmark::State& state) {
  TestRecord t = Test(static_cast<int>(state.range(0)));
  long before = allocations;
  for (auto _ : state) {
    double R = Calc_surface(t);
    double R0 = MinError1(t, R);
    benchmark::DoNotOptimize(Volume(t, R0));
    Calc_WRMS(t, R0);
    StrehlEER(t, t.Diam * 25.4, 0);
    benchmark::DoNotOptimize(t.Strehl);
  }
  state.counters["allocs"] = static_cast<double>(allocations - before);
  state.counters["WRMS"] = t.WRMS;
}
BENCHMARK(Pipeline)->Arg(5)->Arg(15)->Unit(benchmark::kMicrosecond);

void IntensityProfile(benchmark::State& state) {
  TestRecord t = Test(5);
  double R = Calc_surface(t);
  double R0 = MinError1(t, R);
  Volume(t, R0);
  double alfa[205], Inten[205], Inten1[205];
  long before = allocations;
  for (auto _ : state) {
    Calc_intensity(t, t.Diam * 25.4, 20, 100, alfa, Inten, Inten1);
    benchmark::DoNotOptimize(Inten1[50]);
  }
  state.counters["allocs"] = static_cast<double>(allocations - before);
}
BENCHMARK(IntensityProfile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

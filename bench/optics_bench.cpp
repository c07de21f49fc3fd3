// The simulated views: one view from the test to its 8-bit pixels, and a
// photo reader's series.
#include <benchmark/benchmark.h>

#include "optics/series.h"
#include "optics/view.h"

namespace {

// A 10-inch f/5 paraboloid in millimetres, moving source, seven zones of an
// inner and outer radius mask, readings a little off perfect.
TestDescription Mirror() {
  TestDescription t;
  t.Nmask = 7;
  t.Mtype2 = 1;
  t.Moving = 1;
  t.RoC = 2540;
  t.Diam = 254;
  t.Def = -1;
  t.NKE = 1;
  for (int z = 1; z <= 7; z++) {
    t.Mask[z][0] = 127.0 * (z - 1) / 7;
    t.Mask[z][1] = 127.0 * z / 7;
    double h = (t.Mask[z][0] + t.Mask[z][1]) / 2;
    t.KEdata[z][0] = 10 + h * h / (2 * 2540) + 0.01 * (z % 3);
  }
  return t;
}

void View(benchmark::State& state) {
  TestDescription t = Mirror();
  ViewSettings v;
  v.size = static_cast<int>(state.range(0));
  v.station = 12;
  v.mask = state.range(1) != 0;
  for (auto _ : state) {
    LinearImage image = RenderView(t, v);
    std::vector<std::uint8_t> bytes = Srgb8Pixels(image);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(View)->Args({1024, 0})->Args({1024, 1})->Args({512, 0})->Unit(benchmark::kMillisecond);

void SeriesOf(benchmark::State& state) {
  OpticalTest t;
  PrepareOptics(Mirror(), SurfaceChoice{}, &t);
  ViewSettings v;
  v.size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Series s = RenderSeries(t, v);
    benchmark::DoNotOptimize(s.views.data());
    state.counters["views"] = static_cast<double>(s.views.size());
  }
}
BENCHMARK(SeriesOf)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

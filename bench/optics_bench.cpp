// The simulated views: one view from the test to its 8-bit pixels, the
// command from a test file to the written picture, and a photo reader's
// series.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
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

// velmar simulate examples/four12.vlm --size 1024 -o view.png: reading the
// test, reducing it, the view, its PNG and the file written and synced.
void SimulateCommand(benchmark::State& state) {
  char tmpl[] = "/tmp/velmar-bench-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string test = dir + "/four12.vlm", out = dir + "/view.png";
  std::filesystem::copy_file(VELMAR_SOURCE_DIR "/examples/four12.vlm", test);
  std::vector<std::string> words = {"velmar", "simulate", test, "--size", "1024", "-o", out};
  if (state.range(0) != 0) words.push_back("--mask");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  for (auto _ : state) {
    if (run_command_line(static_cast<int>(argv.size()), argv.data(), nullptr) != 0)
      state.SkipWithError("no view written");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(SimulateCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

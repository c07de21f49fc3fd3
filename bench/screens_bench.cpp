// One redraw of each analysis screen, and a whole session through them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "app/bessel.h"
#include "app/main_loop.h"
#include "platform/backend_script.h"
#include "platform/graphics.h"
#include "screens/plots.h"
#include "tests/support/mirror8.h"
#include "tools/script.h"

namespace {

// The record as a screen has it after its entry: reduced, at best focus.
struct Reduced {
  TestRecord t;
  double R0 = 0, D = 203.2;
  Reduced() {
    ComputeBessel(t);
    t.Nprec = 5;
    describe_mirror8(t);
    initgraph();
    double R = Calc_surface(t, t);
    R0 = MinError1(t, t, R);
  }
};

Reduced& reduced() {
  static Reduced r;
  return r;
}

void BM_RedrawSurfaceError(benchmark::State& state) {
  Reduced& r = reduced();
  for (auto _ : state) plot_surface(r.t, r.R0, r.D);
  benchmark::DoNotOptimize(framebuffer().px[200][300]);
}
BENCHMARK(BM_RedrawSurfaceError)->Unit(benchmark::kMicrosecond);

void BM_RedrawTransverseError(benchmark::State& state) {
  Reduced& r = reduced();
  for (auto _ : state) plot_transverse(r.t, r.R0, r.D);
  benchmark::DoNotOptimize(framebuffer().px[200][300]);
}
BENCHMARK(BM_RedrawTransverseError)->Unit(benchmark::kMicrosecond);

void BM_RedrawDiffraction(benchmark::State& state) {
  Reduced& r = reduced();
  for (auto _ : state) plot_spot(r.t, r.R0, r.D, 20);
  benchmark::DoNotOptimize(framebuffer().px[200][300]);
}
BENCHMARK(BM_RedrawDiffraction)->Unit(benchmark::kMicrosecond);

void BM_RedrawStarImages(benchmark::State& state) {
  Reduced& r = reduced();
  for (auto _ : state) spot_vis(r.t, r.R0, r.D, 20);
  benchmark::DoNotOptimize(framebuffer().px[200][300]);
}
BENCHMARK(BM_RedrawStarImages)->Unit(benchmark::kMicrosecond);

// A folder with the test file and the Bessel table, made once.
const std::string& session_dir() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/velmar-bench-XXXXXX";
    std::string d = mkdtemp(tmpl);
    std::FILE* f = std::fopen((d + "/mirror8.vlm").c_str(), "w");
    std::fputs("3 1 0\n96.500000 8.000000 -1.000000\n0.000000 1.600000 0.012000\n"
               "1.600000 2.800000 0.040000\n2.800000 4.000000 0.085000\n", f);
    for (int z = 4; z <= 15; z++) std::fputs("0.000000 0.000000 0.000000\n", f);
    std::fputs("1 2\n0.013000\n0.000000\n0.000000\n0.042000\n0.000000\n0.000000\n0.083000\n", f);
    for (int k = 0; k < 38; k++) std::fputs("0.000000\n", f);
    std::fclose(f);
    TestRecord t;
    ComputeBessel(t);
    f = std::fopen((d + "/bessel.dat").c_str(), "w");
    for (int n = 0; n <= 1000; n++) std::fprintf(f, "%.17g\n", t.Bessel[n]);
    std::fclose(f);
    return d;
  }();
  return dir;
}

// Start, pick mirror8.vlm in the load panel, F4, F5, F6, F7, F8 (which
// writes the report and comes back to F7) and Esc.
void BM_ReplaySession(benchmark::State& state) {
  std::vector<ScriptStep> steps;
  std::string bad;
  parse_script("Space Enter F4 F5 F6 F7 F8 Esc", steps, bad);
  std::string previous(4096, 0);
  if (!getcwd(previous.data(), previous.size()) || chdir(session_dir().c_str()) != 0) {
    state.SkipWithError("no session folder");
    return;
  }
  static TestRecord t;
  for (auto _ : state) {
    t = TestRecord{};
    script_backend_start(steps);
    try {
      RunVelmar(t);
    } catch (const KeysExhausted&) {
      state.SkipWithError("the session did not end");
      break;
    }
  }
  if (script_pending_bytes() != 0 || std::strcmp(t.Fname, "mirror8.vlm") != 0)
    state.SkipWithError("the session did not run through the screens");
  if (chdir(previous.c_str()) != 0) state.SkipWithError("cannot return");
}
BENCHMARK(BM_ReplaySession)->Unit(benchmark::kMillisecond);

}  // namespace

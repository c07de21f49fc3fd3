// One redraw of each analysis screen, and a whole session through them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "app/bessel.h"
#include "app/main_loop.h"
#include "files/testfile.h"
#include "platform/backend_script.h"
#include "platform/graphics.h"
#include "screens/plots.h"
#include "tools/script.h"

namespace {

const std::string Examples = VELMAR_SOURCE_DIR "/examples";

// The 8-inch example test, read as the load panel reads it.
bool read_mirror8(Session& t) {
  std::FILE* in = std::fopen((Examples + "/mirror8.vlm").c_str(), "r");
  bool whole = in != nullptr && ReadFile(t.test, in, 0);
  if (in != nullptr) std::fclose(in);
  std::strcpy(t.screen.Fname, "mirror8.vlm");
  return whole;
}

// The record as a screen has it after its entry: reduced, at best focus.
struct Reduced {
  Session t;
  double R0 = 0, D = 0;
  bool read = false;
  Reduced() {
    ComputeBessel(t.reduction);
    t.screen.Nprec = 5;
    read = read_mirror8(t);
    D = LengthMm(t.test, t.test.Diam);
    initgraph();
    double R = Calc_surface(t.test, t.reduction);
    R0 = MinError1(t.test, t.reduction, R);
  }
};

// The reduced record; null, with the run marked skipped, when the example
// cannot be read.
Reduced* reduced(benchmark::State& state) {
  static Reduced r;
  if (!r.read) state.SkipWithError("cannot read examples/mirror8.vlm");
  return r.read ? &r : nullptr;
}

void BM_RedrawSurfaceError(benchmark::State& state) {
  Reduced* r = reduced(state);
  if (r == nullptr) return;
  for (auto _ : state) plot_surface(r->t.test, r->t.reduction, r->t.screen, r->R0, r->D);
  benchmark::DoNotOptimize(framebuffer().px[200][300]);
}
BENCHMARK(BM_RedrawSurfaceError)->Unit(benchmark::kMicrosecond);

void BM_RedrawTransverseError(benchmark::State& state) {
  Reduced* r = reduced(state);
  if (r == nullptr) return;
  for (auto _ : state) plot_transverse(r->t.test, r->t.reduction, r->t.screen, r->R0, r->D);
  benchmark::DoNotOptimize(framebuffer().px[200][300]);
}
BENCHMARK(BM_RedrawTransverseError)->Unit(benchmark::kMicrosecond);

void BM_RedrawDiffraction(benchmark::State& state) {
  Reduced* r = reduced(state);
  if (r == nullptr) return;
  for (auto _ : state) plot_spot(r->t.test, r->t.reduction, r->t.screen, r->R0, r->D, 20);
  benchmark::DoNotOptimize(framebuffer().px[200][300]);
}
BENCHMARK(BM_RedrawDiffraction)->Unit(benchmark::kMicrosecond);

void BM_RedrawStarImages(benchmark::State& state) {
  Reduced* r = reduced(state);
  if (r == nullptr) return;
  for (auto _ : state) spot_vis(r->t.test, r->t.reduction, r->t.screen, r->R0, r->D, 20);
  benchmark::DoNotOptimize(framebuffer().px[200][300]);
}
BENCHMARK(BM_RedrawStarImages)->Unit(benchmark::kMicrosecond);

// A folder with the example test and the Bessel table, made once.
const std::string& session_dir() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/velmar-bench-XXXXXX";
    std::string d = mkdtemp(tmpl);
    std::error_code error;
    for (const char* name : {"mirror8.vlm", "bessel.dat"})
      std::filesystem::copy_file(Examples + "/" + name, d + "/" + name, error);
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
  static Session t;
  for (auto _ : state) {
    t = Session{};
    script_backend_start(steps);
    try {
      RunVelmar(t);
    } catch (const KeysExhausted&) {
      state.SkipWithError("the session did not end");
      break;
    }
  }
  if (script_pending_bytes() != 0 || std::strcmp(t.screen.Fname, "mirror8.vlm") != 0)
    state.SkipWithError("the session did not run through the screens");
  if (chdir(previous.c_str()) != 0) state.SkipWithError("cannot return");
}
BENCHMARK(BM_ReplaySession)->Unit(benchmark::kMillisecond);

}  // namespace

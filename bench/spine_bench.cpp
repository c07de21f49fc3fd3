// Start-up and per-key costs of the program's spine, headless.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "app/main_loop.h"
#include "platform/backend_script.h"
#include "tools/script.h"
#include "ui/box.h"
#include "ui/fields.h"

namespace {

std::vector<ScriptStep> steps_of(const std::string& script) {
  std::vector<ScriptStep> steps;
  std::string bad;
  parse_script(script, steps, bad);
  return steps;
}

// From the start to the intro screen's wait for a key: the Bessel table
// read from bessel.dat in the current directory, the display, the intro.
void BM_StartUpToIntro(benchmark::State& state) {
  static Session t;
  for (auto _ : state) {
    script_backend_start({});
    try {
      RunVelmar(t);
    } catch (const KeysExhausted&) {
    }
  }
}
BENCHMARK(BM_StartUpToIntro)->Unit(benchmark::kMicrosecond);

// One typed key in a number field: decode, edit, redraw the box.
void BM_KeyInNumberField(benchmark::State& state) {
  static Session t;
  const box B = MakeTextBox(370, 85, Editing, 7);
  std::string script;
  for (int i = 0; i < 1000; i++) script += i % 8 == 7 ? "Backspace " : "\"7\" ";
  script += "Enter";
  std::vector<ScriptStep> steps = steps_of(script);
  for (auto _ : state) {
    script_backend_start(steps);
    double x = 1;
    Input_double(t.screen.nav, B, B, &x, 5);
  }
  state.SetItemsProcessed(state.iterations() * 1001);
}
BENCHMARK(BM_KeyInNumberField)->Unit(benchmark::kMicrosecond);

}  // namespace

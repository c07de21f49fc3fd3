// velmar report --json over 1,000 test files: reading, reducing and writing
// the report and the JSON of each, on one core.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "bench/example_copies.h"

namespace {

constexpr int Tests = 1000;

void BM_Report1000TestsJson(benchmark::State& state) {
  ExampleCopies copies(Tests);
  std::vector<std::string>& paths = copies.paths;
  std::vector<char*> argv = {const_cast<char*>("velmar"), const_cast<char*>("report"),
                             const_cast<char*>("--json"), const_cast<char*>("--quiet")};
  for (std::string& p : paths) argv.push_back(p.data());
  for (auto _ : state) {
    int status = run_command_line(static_cast<int>(argv.size()), argv.data(), nullptr);
    if (status != 0) state.SkipWithError("a test was not reduced");
  }
  state.counters["tests"] = Tests;
}
BENCHMARK(BM_Report1000TestsJson)->Unit(benchmark::kMillisecond);

}  // namespace

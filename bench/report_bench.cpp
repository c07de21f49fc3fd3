// velmar report --json over 1,000 test files: reading, reducing and writing
// the report and the JSON of each, on one core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

constexpr int Tests = 1000;

// The four examples copied 250 times each into a fresh folder.
std::vector<std::string> MakeTests(const std::string& dir) {
  namespace fs = std::filesystem;
  const char* examples[] = {"effect10", "four12", "mirror6mm", "mirror8"};
  fs::copy_file(VELMAR_SOURCE_DIR "/examples/bessel.dat", dir + "/bessel.dat");
  std::vector<std::string> paths;
  for (int i = 0; i < Tests; i++) {
    std::string path = dir + "/t" + std::to_string(i) + ".vlm";
    fs::copy_file(std::string(VELMAR_SOURCE_DIR "/examples/") + examples[i % 4] + ".vlm", path);
    paths.push_back(path);
  }
  return paths;
}

void BM_Report1000TestsJson(benchmark::State& state) {
  char tmpl[] = "/tmp/velmar-bench-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::vector<std::string> paths = MakeTests(dir);
  std::vector<char*> argv = {const_cast<char*>("velmar"), const_cast<char*>("report"),
                             const_cast<char*>("--json"), const_cast<char*>("--quiet")};
  for (std::string& p : paths) argv.push_back(p.data());
  for (auto _ : state) {
    int status = run_command_line(static_cast<int>(argv.size()), argv.data(), nullptr);
    if (status != 0) state.SkipWithError("a test was not reduced");
  }
  state.counters["tests"] = Tests;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Report1000TestsJson)->Unit(benchmark::kMillisecond);

}  // namespace

// The screens' pictures: one screen encoded as PNG, and velmar report --png
// over 20 tests (six pictures each, with the reports they come with).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "bench/example_copies.h"
#include "platform/graphics.h"
#include "platform/png_write.h"

namespace {

// Five copies of each of the four examples.
constexpr int Tests = 20;

void BM_Report20TestsPng(benchmark::State& state) {
  ExampleCopies copies(Tests);
  std::vector<std::string>& paths = copies.paths;
  std::string shots = copies.dir + "/shots";
  // argv holds bare pointers into shots and paths, so neither may be resized or reassigned while
  // the loop runs. With 20 tests it has 5 + 20 = 25 entries.
  std::vector<char*> argv = {const_cast<char*>("velmar"), const_cast<char*>("report"),
                             const_cast<char*>("--png"), shots.data(), const_cast<char*>("--quiet")};
  for (std::string& p : paths) argv.push_back(p.data());
  for (auto _ : state) {
    int status = run_command_line(static_cast<int>(argv.size()), argv.data(), nullptr);
    if (status != 0) state.SkipWithError("a test was not reduced");
  }
  state.counters["tests"] = Tests;
}
BENCHMARK(BM_Report20TestsPng)->Unit(benchmark::kMillisecond);

// The star images of the 8-inch example (the busiest screen) encoded.
void BM_EncodeStarImagesScreen(benchmark::State& state) {
  char tmpl[] = "/tmp/velmar-bench-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::filesystem::copy_file(VELMAR_SOURCE_DIR "/examples/bessel.dat", dir + "/bessel.dat");
  std::filesystem::copy_file(VELMAR_SOURCE_DIR "/examples/mirror8.vlm", dir + "/mirror8.vlm");
  std::string shots = dir + "/shots", test = dir + "/mirror8.vlm";
  char* argv[] = {const_cast<char*>("velmar"), const_cast<char*>("report"), const_cast<char*>("--png"),
                  shots.data(), test.data(), const_cast<char*>("--quiet")};
  // Run once, untimed, for what it leaves behind: the framebuffer keeps the last screen drawn, and
  // the loop encodes that one. The 6 must match the entries of argv. If the run fails, the loop
  // body is skipped but the folder is still removed below.
  if (run_command_line(6, argv, nullptr) != 0) state.SkipWithError("mirror8.vlm was not reduced");
  std::size_t bytes = 0;
  // The PNG stays in memory and only its length is kept, so no file writing is timed.
  for (auto _ : state) bytes = png_of_screen(framebuffer()).size();
  state.counters["bytes"] = double(bytes);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EncodeStarImagesScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

// Costs of the test files: reading one, the safe save, the directory search
// and the load panel drawn over a full folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/session.h"
#include "files/load_panel.h"
#include "files/testfile.h"
#include "platform/backend_script.h"
#include "files/testname.h"
#include "platform/graphics.h"

namespace {

const char Mirror8[] =
    "3 1 0\n96.500000 8.000000 -1.000000\n0.000000 1.600000 0.012000\n"
    "1.600000 2.800000 0.040000\n2.800000 4.000000 0.085000\n";

std::string CanonicalText() {
  std::string s = Mirror8;
  for (int i = 4; i <= 15; ++i) s += "0.000000 0.000000 0.000000\n";
  s += "1 2\n";
  for (int i = 0; i < 45; ++i) s += "0.013000\n";
  return s;
}

// A scratch folder as the current directory for one benchmark.
struct Scratch {
  char dir[32] = "/tmp/velmar-bench-XXXXXX";
  char home[4096];
  Scratch() {
    if (!getcwd(home, sizeof home) || !mkdtemp(dir) || chdir(dir) != 0) std::abort();
  }
  ~Scratch() {
    if (chdir(home) != 0) std::abort();
    std::string cmd = std::string("rm -rf '") + dir + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
  }
};

// One 63-line file from memory: reset, 98 numbers.
void BM_ReadFile(benchmark::State& state) {
  std::string text = CanonicalText();
  static Session t;
  for (auto _ : state) {
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    benchmark::DoNotOptimize(ReadFile(t.test, in, 0));
    std::fclose(in);
  }
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMicrosecond);

// The safe save over an existing file: a new file, flushed to the disk and
// renamed over the old one; the folder synced; the history already holds
// the version, so nothing is added to it.
void BM_WriteTestFile(benchmark::State& state) {
  Scratch scratch;
  static Session t;
  ReadFile(t.test, nullptr, 1);
  std::strcpy(t.screen.Fname, "bench.vlm");
  for (auto _ : state) benchmark::DoNotOptimize(WriteTestFile(t.test, t.screen.Fname));
}
BENCHMARK(BM_WriteTestFile)->Unit(benchmark::kMicrosecond);

// The save as the history grows: each save alternates between two tests, so
// that it keeps the version it replaces and adds its own to a history that
// starts with n entries; the newest entry is found by name among them.
void BM_WriteTestFileWithHistory(benchmark::State& state) {
  Scratch scratch;
  if (mkdir(".velmar", 0755) != 0 || mkdir(".velmar/history", 0755) != 0 ||
      mkdir(".velmar/history/bench", 0755) != 0)
    std::abort();
  for (int i = 1; i <= state.range(0); ++i) {
    char name[64];
    std::snprintf(name, sizeof name, ".velmar/history/bench/20000101-000000-%d.vlm", i + 1);
    std::FILE* f = std::fopen(name, "w");
    std::fclose(f);
  }
  static Session t;
  ReadFile(t.test, nullptr, 1);
  std::strcpy(t.screen.Fname, "bench.vlm");
  for (auto _ : state) {
    t.test.RoC = t.test.RoC == 100 ? 200 : 100;
    benchmark::DoNotOptimize(WriteTestFile(t.test, t.screen.Fname));
  }
}
BENCHMARK(BM_WriteTestFileWithHistory)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void MakeFiles(int n) {
  for (int i = 0; i < n; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "t%04d.vlm", i);
    std::FILE* f = std::fopen(name, "w");
    std::fclose(f);
  }
}

// The search over a folder of n test files (the table keeps 199).
void BM_FindFiles(benchmark::State& state) {
  Scratch scratch;
  MakeFiles(static_cast<int>(state.range(0)));
  static char names[MaxVlm][NameLen];
  for (auto _ : state) benchmark::DoNotOptimize(ListTestFiles(names, MaxVlm - 1));
}
BENCHMARK(BM_FindFiles)->Arg(10)->Arg(199)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The load panel drawn over 120 files up to its first wait for a key.
void BM_LoadPanelDrawn(benchmark::State& state) {
  Scratch scratch;
  MakeFiles(120);
  initgraph();
  static Session t;
  for (auto _ : state) {
    script_backend_start({});
    try {
      LoadPanel(t.test, t.screen, t.folder);
    } catch (const KeysExhausted&) {
    }
  }
}
BENCHMARK(BM_LoadPanelDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

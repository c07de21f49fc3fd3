/*
 * Gives benchmarks real test files on disk; the destructor deletes the whole folder, including
 * anything a run wrote into it.
 */
#include "bench/example_copies.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

ExampleCopies::ExampleCopies(int tests) {
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/velmar-bench-XXXXXX";
  const char* made = mkdtemp(tmpl);
  if (made == nullptr) std::abort();
  dir = made;
  const char* examples[] = {"effect10", "four12", "mirror6mm", "mirror8"};
  fs::copy_file(VELMAR_SOURCE_DIR "/examples/bessel.dat", dir + "/bessel.dat");
  for (int i = 0; i < tests; i++) {
    std::string path = dir + "/t" + std::to_string(i) + ".vlm";
    // Test 5 is t5.vlm, a copy of four12, since 5 % 4 is 1.
    fs::copy_file(std::string(VELMAR_SOURCE_DIR "/examples/") + examples[i % 4] + ".vlm", path);
    paths.push_back(path);
  }
}

ExampleCopies::~ExampleCopies() { std::filesystem::remove_all(dir); }

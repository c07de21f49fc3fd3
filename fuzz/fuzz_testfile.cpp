// libFuzzer target: the test file reader on arbitrary bytes.
//
// Whatever the bytes, the reader must return with the counts and flags in
// range and every number finite, so that every later loop stays inside the
// record's tables.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "files/testfile.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : std::fopen("/dev/null", "r");
  if (f == nullptr) return 0;
  static TestDescription t;
  bool complete = ReadFile(t, f, 0);
  std::fclose(f);

  check(t.Nmask >= 2 && t.Nmask <= 15);
  check(t.NKE >= 1 && t.NKE <= 4);
  check(t.Unit == 0 || t.Unit == 1);
  check(t.Moving == 0 || t.Moving == 1);
  check(t.Mtype2 == 0 || t.Mtype2 == 1);
  check(std::isfinite(t.RoC) && std::isfinite(t.Diam) && std::isfinite(t.Def));
  for (int i = 1; i <= 15; ++i) {
    check(std::isfinite(t.Mask[i][0]) && std::isfinite(t.Mask[i][1]));
    for (int k = 0; k < 4; ++k) check(std::isfinite(t.KEdata[i][k]));
  }
  if (size == 0) check(!complete);
  return 0;
}

#include "app/bessel.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "platform/data_dir.h"

namespace {

// J0(x): from the C++ library's special functions where it has them, from
// the C library otherwise (the WebAssembly build's C++ library lacks them).
double J0(double x) {
#if defined(__cpp_lib_math_special_functions)
  return std::cyl_bessel_j(0.0, x);
#else
  return j0(x);
#endif
}

}  // namespace

void ComputeBessel(TestRecord& t) {
  for (int n = 0; n <= 1000; n++)
    t.Bessel[n] = std::numbers::pi * J0(2.0 * std::numbers::pi * n / 100.0);
}

namespace {

constexpr const char* TableName = "bessel.dat";

// True when the file holds the whole table.
bool ReadBessel(TestRecord& t, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return false;
  int got = 0;
  while (got <= 1000 && std::fscanf(f, "%lf", &t.Bessel[got]) == 1 && std::isfinite(t.Bessel[got]))
    got++;
  std::fclose(f);
  return got > 1000;
}

}  // namespace

void LoadBessel(TestRecord& t) { LoadBesselFile(t, TableName); }

void LoadBesselFile(TestRecord& t, const char* path) {
  if (ReadBessel(t, path)) return;
  std::string installed = installed_data_dir();
  if (!installed.empty() && ReadBessel(t, installed + "/" + TableName)) return;
  ComputeBessel(t);
}

#include "app/bessel.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "platform/data_dir.h"

void ComputeBessel(TestRecord& t) {
  for (int n = 0; n <= 1000; n++)
    t.Bessel[n] = std::numbers::pi * std::cyl_bessel_j(0.0, 2.0 * std::numbers::pi * n / 100.0);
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

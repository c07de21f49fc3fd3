#include "app/bessel.h"

#include <cmath>
#include <cstdio>
#include <numbers>

void ComputeBessel(TestRecord& t) {
  for (int n = 0; n <= 1000; n++)
    t.Bessel[n] = std::numbers::pi * std::cyl_bessel_j(0.0, 2.0 * std::numbers::pi * n / 100.0);
}

void LoadBessel(TestRecord& t) { LoadBesselFile(t, "bessel.dat"); }

void LoadBesselFile(TestRecord& t, const char* path) {
  std::FILE* f = std::fopen(path, "r");
  int got = 0;
  if (f) {
    while (got <= 1000 && std::fscanf(f, "%lf", &t.Bessel[got]) == 1 && std::isfinite(t.Bessel[got]))
      got++;
    std::fclose(f);
  }
  if (got <= 1000) ComputeBessel(t);
}

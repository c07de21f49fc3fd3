#include "app/bessel.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "files/testname.h"

namespace {

// The largest difference from the computed table that rounding explains: a
// file written with six significant digits is still taken as it is.
constexpr double Rounding = 5e-6;

}  // namespace

void ComputeBessel(TestRecord& t) {
  for (int n = 0; n <= 1000; n++)
    t.Bessel[n] = std::numbers::pi * std::cyl_bessel_j(0.0, 2.0 * std::numbers::pi * n / 100.0);
}

// The file is opened only when it is a regular file, so that a pipe of that
// name cannot hold the start-up.  Its values are compared with the computed
// table: a damaged file never makes the diffraction results wrong.
void LoadBessel(TestRecord& t) {
  ComputeBessel(t);
  std::FILE* f = OpenTestFile("bessel.dat");
  if (f == nullptr) return;
  double read[1001];
  int got = 0;
  while (got <= 1000 && std::fscanf(f, "%lf", &read[got]) == 1 &&
         std::fabs(read[got] - t.Bessel[got]) <= Rounding)
    got++;
  std::fclose(f);
  if (got <= 1000) return;
  for (int n = 0; n <= 1000; n++) t.Bessel[n] = read[n];
}

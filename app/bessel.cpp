#include "app/bessel.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "platform/data_dir.h"
#include "platform/disk.h"

namespace {

constexpr const char* TableName = "bessel.dat";

// Larger than any table file (1001 numbers): a bigger one is not read.
constexpr std::size_t MaxTableBytes = 1 << 20;

// The largest difference from the computed table that rounding explains: a
// file written with six significant digits is still taken as it is.
constexpr double Rounding = 5e-6;

// Takes the table of the file `path` when it is a regular file (a pipe of
// that name is never opened, so it cannot hold the start) that holds the
// computed table r.Bessel to its rounding: a damaged file never makes the
// diffraction results wrong.  True when it was taken.
bool ReadBessel(Reduction& r, const std::string& path) {
  std::string text;
  if (ReadWholeFile(path.c_str(), MaxTableBytes, &text) != ReadStatus::Read) return false;
  double read[1001];
  const char* p = text.c_str();
  for (int n = 0; n <= 1000; n++) {
    char* end = nullptr;
    read[n] = std::strtod(p, &end);
    if (end == p || !(std::fabs(read[n] - r.Bessel[n]) <= Rounding)) return false;
    p = end;
  }
  for (int n = 0; n <= 1000; n++) r.Bessel[n] = read[n];
  return true;
}

}  // namespace

void ComputeBessel(Reduction& r) {
  for (int n = 0; n <= 1000; n++)
    r.Bessel[n] = std::numbers::pi * j0(2.0 * std::numbers::pi * n / 100.0);
}

void LoadBessel(Reduction& r) { LoadBesselFile(r, TableName); }

void LoadBesselFile(Reduction& r, const char* path) {
  ComputeBessel(r);
  if (ReadBessel(r, path)) return;
  std::string installed = installed_data_dir();
  if (!installed.empty()) ReadBessel(r, installed + "/" + TableName);
}

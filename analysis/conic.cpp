#include "analysis/conic.h"

#include <cmath>
#include <limits>

// Both functions give 0 beyond the conic's extent (det < 0), where it has no
// real height.  The products are evaluated in the order written, so that the
// results agree to the last digit with a hand reduction of the same steps.

double conic(double x, double b, double R) {
  double alfa = 1 + b;
  double det = 1 - (alfa * x * x) / (R * R);
  if (det < 0) return 0;
  return x * x / (R * (1 + std::sqrt(det)));
}

// At det = 0 exactly (a sphere or ellipsoid at the very rim of its extent)
// the slope is vertical; the term that would divide by zero is left out, so
// the caller gets the finite first term instead of an infinity.
double Dconic(double x, double b, double R) {
  double alfa = 1 + b;
  double det = 1 - (alfa * x * x) / (R * R);
  if (det < 0) return 0;
  double D = std::sqrt(det);
  double slope = 2 * x / ((1 + D) * R);
  if (D > 0) slope += alfa * x * x * x / ((1 + D) * D * (1 + D) * R * R * R);
  return slope;
}

// The closed form, not z + x / slope - R: a sphere's normals meet the axis
// at exactly 0, as +0.
double NormalAberration(double x, double b, double R) {
  double det = 1 - ((1 + b) * x * x) / (R * R);
  if (det < 0) return std::numeric_limits<double>::quiet_NaN();
  return -b * conic(x, b, R) + 0.0;
}

// The height z solves (1 + b) z^2 - 2 R z + x^2 = 0; differentiating that
// in R gives each derivative from the ones before, with D = R - (1 + b) z,
// which is R times the square root of the conic, positive inside its extent.
bool ConicSeriesInRadius(double x, double b, double R, double c[5]) {
  double alfa = 1 + b;
  double det = 1 - (alfa * x * x) / (R * R);
  if (!(det > 0)) return false;
  double z = conic(x, b, R);
  double D = R - alfa * z;
  double z1 = -z / D;
  double z2 = -z1 * (2 - alfa * z1) / D;
  double z3 = -3 * z2 * (1 - alfa * z1) / D;
  double z4 = -(4 * z3 * (1 - alfa * z1) - 3 * alfa * z2 * z2) / D;
  c[0] = z;
  c[1] = z1;
  c[2] = z2 / 2;
  c[3] = z3 / 6;
  c[4] = z4 / 24;
  return true;
}

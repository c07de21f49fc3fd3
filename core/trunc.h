// Truncation of a double toward zero to an int, as the screens and the
// analysis ask for it, saturated so that huge values and NaN stay defined.
#pragma once

#include <climits>
#include <cmath>

inline int trunc_int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

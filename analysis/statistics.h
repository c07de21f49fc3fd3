// The statistics the intervals share: the pooled noise of a test's
// readings and Student's t.
#pragma once

#include "core/record.h"

struct Interval {
  double low = 0, high = 0;
};

// The reading noise of a test's sets, pooled over the zones (the test's
// unit): sd^2 = sum (reading - zone mean)^2 / nu with nu = zones x (sets - 1);
// 0 and 0 with one set.
struct PooledNoise {
  double sd = 0;
  int nu = 0;
};
PooledNoise PooledReadingNoise(const TestDescription& d);

// t with P(|T| <= t) = p for Student's t of nu >= 1 degrees of freedom,
// 0 < p < 1, to 1e-12.
double StudentQuantile(int nu, double p);

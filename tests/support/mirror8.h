// The 8-inch f/6 paraboloid of examples/mirror8.vlm, the worked example of
// the test file: an inner/outer mask of three zones, inches, a fixed source,
// two sets of readings.  Needs nothing but the record, so the benchmarks use
// it too.
#pragma once

#include <cstring>

#include "core/record.h"

inline void describe_mirror8(TestRecord& t) {
  t.Nmask = 3;
  t.Mtype2 = 1;
  t.Unit = 1;
  t.Moving = 0;
  t.RoC = 96.5;
  t.Diam = 8;
  t.Def = -1;
  t.NKE = 2;
  const double inner[4] = {0, 0, 1.6, 2.8}, outer[4] = {0, 1.6, 2.8, 4.0};
  const double first[4] = {0, 0.012, 0.040, 0.085}, second[4] = {0, 0.013, 0.042, 0.083};
  for (int z = 1; z <= 3; z++) {
    t.Mask[z][0] = inner[z];
    t.Mask[z][1] = outer[z];
    t.KEdata[z][0] = first[z];
    t.KEdata[z][1] = second[z];
  }
  std::strcpy(t.Fname, "mirror8.vlm");
}

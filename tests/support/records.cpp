/*
 * Fills in fixed mirror tests field by field; the functions that return a record lay them over one
 * from started_record. Zones count from 1, so the local tables carry an unused entry 0.
 */
#include "tests/support/records.h"

#include <cstring>

#include "tests/support/harness.h"

void describe_mirror8(TestRecord& t) {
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

TestRecord mirror8() {
  TestRecord t = started_record();
  describe_mirror8(t);
  return t;
}

TestRecord perfect(double R, double D) {
  TestRecord t = started_record();
  t.Nmask = 5;
  t.Mtype2 = 0;
  t.Unit = 0;
  t.Moving = 1;
  t.RoC = R;
  t.Diam = D;
  t.Def = -1;
  t.NKE = 1;
  for (int z = 1; z <= 5; z++) {
    // The radius is the middle of one of five equal rings: with D = 200 the zones sit at 10, 30,
    // 50, 70 and 90. For R = 1500 the last reading is 5 + 8100 / 3000 = 7.7.
    double r = D / 2 * (z - 0.5) / 5;
    t.Mask[z][0] = r;
    t.KEdata[z][0] = 5 + r * r / (2 * R);
  }
  std::strcpy(t.Fname, "perfect.vlm");
  return t;
}

TestRecord six_inch(int NKE) {
  TestRecord t = started_record();
  t.Nmask = 3;
  t.Mtype2 = 1;
  t.Unit = 1;
  t.Moving = 0;
  t.RoC = 100;
  t.Diam = 6;
  t.Def = -1;
  const double inner[4] = {0, 0.5, 1, 2}, outer[4] = {0, 1, 2, 3};
  for (int z = 1; z <= 3; z++) {
    t.Mask[z][0] = inner[z];
    t.Mask[z][1] = outer[z];
    // All sets are filled whatever NKE says, so raising NKE later still finds readings there.
    for (int k = 0; k < MaxSets; k++) t.KEdata[z][k] = z + 0.1 * (k + 1);
  }
  t.NKE = NKE;
  std::strcpy(t.Fname, "MIRROR.VLM");
  return t;
}

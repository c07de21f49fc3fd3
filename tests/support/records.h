// Test support: the test records the tests share.
#pragma once

#include "tests/support/record.h"

// The 8-inch f/6 paraboloid of examples/mirror8.vlm, the worked example of
// the test file: an inner/outer mask of three zones, inches, a fixed source,
// two sets of readings.  Only the description and the name.
void describe_mirror8(TestRecord& t);

// The same mirror as the program has it after start-up, with the Bessel table.
TestRecord mirror8();

// A perfect paraboloid in millimetres with a moving source: every reading is
// c + X^2/(2R) at its effective radius.  With the Bessel table.
TestRecord perfect(double R = 1500, double D = 200);

// Three openings 0.5-1, 1-2 and 2-3 on a 6-inch mirror of radius 100
// (inches, a fixed source, a paraboloid wanted), named MIRROR.VLM, as after
// a load, with NKE sets of readings: the reading of zone z in set s is z.s
// ("2.3"), in all four sets.  With the Bessel table.
TestRecord six_inch(int NKE = 1);

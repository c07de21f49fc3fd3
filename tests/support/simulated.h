// Test support: mirrors of known figure and the Foucault readings they
// give, for checks of the statistics against repeat tests.
#pragma once

#include <random>

#include "tests/support/record.h"

struct SimulatedMirror {
  const char* name;
  double D, R;            // diameter and radius of curvature, mm
  double desired_K;       // the test's desired conic
  double actual_K;        // the conic the mirror has
  int zones;              // equal-area zones of an inner and outer mask from the centre
  int moving;             // 1 moving source, 0 fixed (readings twice the normals' shift)
  int unit;               // 1 the test in inches, 0 in millimetres
  double bump_nm = 0;     // a raised zone of this height (surface) ...
  double bump_at = 0.6;   // ... at this fraction of the radius, an eighth of it wide
  double edge_nm = 0;     // a turned edge falling by this much over the outer seventh
};

// The test of mirror m with `sets` identical sets of its noise-free
// readings (where each zone's normals meet the axis, 10 mm from an
// arbitrary zero), as the program has it after start-up.
TestRecord SimulatedTest(const SimulatedMirror& m, int sets);

// A perfect 200 mm f/5 paraboloid, seven zones, whose three inner zones
// lie under a 30 % obstruction; the first two zones' readings are off by
// +0.5 and -0.5 mm, the rest where the normals meet the axis.
TestRecord HiddenErrorTest();

// Adds to every reading of every set a normal deviate of sd_mm (mm).
void AddReadingNoise(TestDescription& t, double sd_mm, std::mt19937_64& engine);

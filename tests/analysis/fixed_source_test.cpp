// The exact fixed source against a ray trace.
#include "analysis/fixed_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analysis/conic.h"
#include "analysis/mask.h"
#include "tests/support/simulated.h"

namespace {

struct Vec {
  double r, z;
};

// Where the ray from the source on the axis at z = source, reflected by the
// surface point of height h of the conic K of radius R, crosses the axis:
// the reflection d' = d - 2 (d.n) n about the unit normal n.
double TracedNull(double h, double K, double R, double source) {
  Vec p = {h, conic(h, K, R)};
  double slope = Dconic(h, K, R), norm = std::sqrt(1 + slope * slope);
  Vec n = {-slope / norm, 1 / norm};
  Vec d = {p.r, p.z - source};
  double dn = d.r * n.r + d.z * n.z;
  Vec out = {d.r - 2 * dn * n.r, d.z - 2 * dn * n.z};
  return p.z + out.z * (-p.r / out.r);
}

// A 10-inch f/5 paraboloid tested with the source fixed at its centre: the
// knife nulls of a ray trace, as readings, convert back to where the
// normals meet the axis to a micrometre (the central null is placed by a
// fit of the readings), while the nulls differ from twice the normals'
// shift by up to 0.007 mm.
TEST(ExactFixedSource, GivesTheNormalsOfTracedNulls) {
  SimulatedMirror m = {"ten", 254, 2540, -1, -1, 7, 0, 0};
  auto t = std::make_unique<TestRecord>(SimulatedTest(m, 1));
  double R = 2540, worst_halving = 0;
  for (int z = 1; z <= 7; z++) {
    double h = EffectiveRadius(*t, z);
    t->KEdata[z][0] = 10 + TracedNull(h, -1, R, R) - R;
  }
  TestDescription e = ExactFixedSourceTest(*t);
  EXPECT_EQ(e.Moving, 1);
  for (int z = 1; z <= 7; z++) {
    double h = EffectiveRadius(*t, z), normal = NormalAberration(h, -1, R);
    EXPECT_NEAR(e.KEdata[z][0] - 5, normal, 2e-6) << "zone " << z;
    worst_halving = std::max(worst_halving, std::fabs(t->KEdata[z][0] - 10 - 2 * normal));
  }
  EXPECT_GT(worst_halving, 0.006);
  EXPECT_LT(worst_halving, 0.008);
}

TEST(ExactFixedSource, LeavesAMovingSourceAsItIs) {
  SimulatedMirror m = {"moving", 200, 1600, -1, -1, 5, 1, 0};
  auto t = std::make_unique<TestRecord>(SimulatedTest(m, 2));
  TestDescription e = ExactFixedSourceTest(*t);
  for (int z = 1; z <= 5; z++) EXPECT_EQ(e.KEdata[z][1], t->KEdata[z][1]);
}

}  // namespace

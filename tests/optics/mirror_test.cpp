#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analysis/surface.h"
#include "optics/mirror.h"
#include "tests/support/records.h"

namespace {

// A sphere whose every reading is 5: its normals all meet at the centre.
TestRecord Sphere(int moving) {
  TestRecord t = perfect(1500, 200);
  t.Def = 0;
  t.Moving = moving;
  for (int z = 1; z <= t.Nmask; z++) t.KEdata[z][0] = 5;
  return t;
}

TEST(Mirror, ASphereAtItsCentreSendsEveryRayBackToTheAxis) {
  for (int moving : {1, 0}) {
    TestRecord t = Sphere(moving);
    OpticalTest o;
    ASSERT_EQ(PrepareOptics(t, SurfaceChoice{}, &o), OpticsFault::None);
    for (double h : {1.0, 37.0, 64.0, 99.9}) EXPECT_NEAR(Landing(o, h, 5.0), 0, 1e-9) << "h " << h << " moving " << moving;
    // Beyond the centre the rays have crossed the axis: they land on the far side.
    EXPECT_LT(Landing(o, 50, 5.5), 0);
    EXPECT_GT(Landing(o, 50, 4.5), 0);
  }
}

// For a moving source the measured surface is the reduction's profile.
TEST(Mirror, TheMeasuredSurfaceIsTheReductionsProfile) {
  TestRecord t = perfect(1500, 200);
  t.KEdata[3][0] += 0.08;  // a zone out of line
  t.KEdata[5][0] -= 0.05;
  OpticalTest o;
  ASSERT_EQ(PrepareOptics(t, SurfaceChoice{}, &o), OpticsFault::None);
  auto r = std::make_unique<Reduction>();
  Calc_surface(t, *r);
  for (int i = 0; i <= Npoint; i++) EXPECT_NEAR(o.surface.Sag(r->Xpoint[i]), r->Zpoint[i], 1e-12) << "point " << i;
}

// The angle between the incoming ray and the normal, less the angle between
// the normal and the ray to the knife, at the paraboloid z = h^2 / 2R.
double AngleMismatch(double h, double R, double zs, double zk) {
  double z = h * h / (2 * R), m = h / R;
  double nx = -m, nz = 1;
  auto angle = [&](double ax, double az) {
    return std::acos((ax * nx + az * nz) / std::hypot(ax, az) / std::hypot(nx, nz));
  };
  return angle(-h, zs - z) - angle(-h, zk - z);
}

// The knife's z where a fixed source at zs balances the zone at h.
double ExactFixedNull(double h, double R, double zs) {
  double lo = zs, hi = zs + 4 * h * h / R;
  for (int k = 0; k < 200; k++) {
    double mid = (lo + hi) / 2;
    (AngleMismatch(h, R, zs, mid) > 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// A paraboloid of 10 inches at f/5 with a fixed source, whose readings are
// the halved-and-doubled first-order nulls: the exact nulls differ from
// them by second-order terms, and the views take the exact ones.
TEST(Mirror, AFixedSourcesNullIsWhereTheRayMeetsTheAxis) {
  TestRecord t = perfect(2540, 254);
  t.Moving = 0;
  const double zs = 2540;
  for (int z = 1; z <= t.Nmask; z++) {
    double h = t.Mask[z][0];
    t.KEdata[z][0] = 5 + (ExactFixedNull(h, 2540, zs) - zs);
  }
  // The measured surface balances each zone at its reading; the desired
  // conic, placed by a best fit over the whole face, within a reader's reach.
  for (bool ideal : {false, true}) {
    OpticalTest o;
    ASSERT_EQ(PrepareOptics(t, SurfaceChoice{ideal, 0}, &o), OpticsFault::None);
    for (int z = 1; z <= t.Nmask; z++)
      EXPECT_NEAR(ZoneNull(o, z), t.KEdata[z][0], ideal ? 2e-3 : 1e-6) << "zone " << z << (ideal ? " ideal" : " measured");
  }
  // The edge zone's exact null lies measurably beyond twice the normal's shift.
  double h = t.Mask[5][0];
  EXPECT_GT(std::fabs(ExactFixedNull(h, 2540, zs) - zs - h * h / 2540), 0.004);
}

TEST(Mirror, TestsThatGiveNoOpticsAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(TestRecord&);
    SurfaceChoice choice;
    OpticsFault fault;
  };
  const Case cases[] = {
      {"no radius of curvature", [](TestRecord& t) { t.RoC = 0; }, {}, OpticsFault::NotReduced},
      {"radii out of order", [](TestRecord& t) { t.Mask[2][0] = t.Mask[4][0]; }, {}, OpticsFault::NotReduced},
      {"set 2 of one", [](TestRecord&) {}, {false, 2}, OpticsFault::NoSet},
      {"an ellipsoid short of the edge", [](TestRecord& t) { t.Def = 400; }, {true, 0}, OpticsFault::NoSurface},
  };
  for (const Case& c : cases) {
    TestRecord t = perfect(1500, 200);
    c.spoil(t);
    OpticalTest o;
    EXPECT_EQ(PrepareOptics(t, c.choice, &o), c.fault) << c.what;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "optics/series.h"
#include "optics/view.h"
#include "tests/support/records.h"
#include "tests/support/views.h"

namespace {

// The picture as a camera gives it back: 8-bit sRGB, undone to linear.
LinearImage AsPhotographed(const LinearImage& view) {
  return FromSrgb8(Srgb8Pixels(view), view.width, view.height);
}

// A perfect paraboloid: readings 5 + the exact null shift of each zone.
TestRecord Paraboloid(int unit, int moving) {
  const double R = 1600, D = 200;  // mm, f/4
  TestRecord t = perfect(R, D);
  t.Unit = unit;
  t.Moving = moving;
  double k = unit != 0 ? 1 / MmPerInch : 1;
  t.RoC = R * k;
  t.Diam = D * k;
  for (int z = 1; z <= t.Nmask; z++) {
    double h = (z - 0.5) / t.Nmask * D / 2, shift = h * h / (2 * R);
    if (moving == 0) {
      // The fixed source's exact null, traced: the normal's shift doubled
      // and its second-order correction.
      double zs = R, s = h * h / (2 * R), m = h / R;
      double nx = -m / std::hypot(m, 1), nz = 1 / std::hypot(m, 1), dx = h, dz = s - zs;
      double dn = dx * nx + dz * nz, rx = dx - 2 * dn * nx, rz = dz - 2 * dn * nz;
      shift = s - h / rx * rz - zs;
    }
    t.Mask[z][0] = h * k;
    t.KEdata[z][0] = (5 + shift) * k;
  }
  return t;
}

TEST(Views, APerfectMirrorsZonesBalanceAtTheirReadings) {
  struct Case {
    int unit, moving;
    bool ideal;
  };
  const Case cases[] = {{0, 1, false}, {0, 1, true}, {1, 1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    TestRecord t = Paraboloid(c.unit, c.moving);
    OpticalTest o;
    ASSERT_EQ(PrepareOptics(t, SurfaceChoice{c.ideal, 0}, &o), OpticsFault::None);
    ViewSettings v;
    v.size = 640;
    Series s = RenderSeries(o, v);
    std::vector<LinearImage> photos;
    std::vector<double> stations;
    for (const SeriesView& view : s.views) {
      photos.push_back(AsPhotographed(view.image));
      stations.push_back(view.position);
    }
    std::string what = std::string(c.unit ? "inch" : "mm") + (c.moving ? " moving" : " fixed") + (c.ideal ? " ideal" : "");
    double to_mm = c.unit ? MmPerInch : 1;
    for (int z = 1; z <= t.Nmask; z++) {
      Ring ring = RingAt(v.size, o.rim, o.zone_radius[z]);
      std::vector<double> balances;
      for (const LinearImage& photo : photos) balances.push_back(Balance(photo, ring));
      double null = NullOf(stations, balances);
      EXPECT_NEAR(null * to_mm, t.KEdata[z][0] * to_mm, 0.002) << what << ", zone " << z;
    }
  }
}

// The part of the source's image past the knife: none with the edge a half
// width beyond its centre, all a half width before, half at the centre,
// and what one side loses the other gains.
TEST(Views, TheKnifePassesThePartOfTheSourcesImageOnItsOpenSide) {
  for (SourceShape shape : {SourceShape::Slit, SourceShape::Pinhole}) {
    const double w = 0.03;
    EXPECT_DOUBLE_EQ(KnifeTransmission(shape, w, -w / 2), 0);
    EXPECT_DOUBLE_EQ(KnifeTransmission(shape, w, w / 2), 1);
    EXPECT_NEAR(KnifeTransmission(shape, w, 0), 0.5, 1e-15);
    for (double x : {0.001, 0.005, 0.012}) EXPECT_NEAR(KnifeTransmission(shape, w, x) + KnifeTransmission(shape, w, -x), 1, 1e-12);
  }
  EXPECT_NEAR(KnifeTransmission(SourceShape::Slit, 0.04, 0.01), 0.75, 1e-12);
  // A disc's segment beyond a chord at half its radius: 1/3 - sqrt(3)/(4 pi).
  EXPECT_NEAR(KnifeTransmission(SourceShape::Pinhole, 0.04, -0.01), 1.0 / 3 - std::sqrt(3.0) / (4 * M_PI), 1e-12);
}

// The mean brightness of the face's left and right halves.
struct Halves {
  double left, right;
};
Halves HalvesOf(const LinearImage& image) {
  double l = 0, r = 0;
  int n = image.width;
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) (i < n / 2 ? l : r) += image.at(i, j);
  return {l, r};
}

TEST(Views, ASphereAtItsCentreGreysOverEvenlyAndDarkensOnOppositeSidesEitherWay) {
  for (int moving : {1, 0}) {
    TestRecord t = perfect(1500, 200);
    t.Def = 0;
    t.Moving = moving;
    for (int z = 1; z <= t.Nmask; z++) t.KEdata[z][0] = 5;
    ViewSettings v;
    v.size = 128;
    v.station = 5;
    LinearImage grey = RenderView(t, v);
    ASSERT_EQ(grey.width, 128);
    int inside = 0;
    for (int j = 0; j < 128; j++)
      for (int i = 0; i < 128; i++)
        if (std::hypot(i + 0.5 - 64, j + 0.5 - 64) < 0.45 * 128 - 1) {
          EXPECT_NEAR(grey.at(i, j), 0.5, 1e-6) << "pixel " << i << "," << j;
          inside++;
        }
    EXPECT_GT(inside, 9000);
    // Inside the centre the shadow comes from the knife's side, the left;
    // beyond it from the right.
    v.station = 4.6;
    Halves in = HalvesOf(RenderView(t, v));
    v.station = 5.4;
    Halves out = HalvesOf(RenderView(t, v));
    EXPECT_LT(in.left, 0.2 * in.right) << "moving " << moving;
    EXPECT_LT(out.right, 0.2 * out.left) << "moving " << moving;
  }
}

// Where a row changes from dark to bright or back inside the disc, in
// pixels from the left.
std::vector<int> Edges(const LinearImage& image, int row) {
  std::vector<int> edges;
  double c = image.width / 2.0, y = c - row - 0.5, disc = 0.45 * image.width - 2;
  for (int i = 1; i < image.width; i++) {
    if (std::hypot(i - c, y) > disc || std::hypot(i - 1 - c, y) > disc) continue;
    if ((image.at(i - 1, row) > 0.5f) != (image.at(i, row) > 0.5f)) edges.push_back(i);
  }
  return edges;
}

TEST(Views, RonchiBandsNumberAsTheGeometrySaysAndBendOnAParaboloid) {
  const double R = 1500, D = 200, lpi = 100, p = MmPerInch / lpi, d = 9.525;
  TestRecord t = perfect(R, D);
  t.Def = 0;
  for (int z = 1; z <= t.Nmask; z++) t.KEdata[z][0] = 5;
  ViewSettings v;
  v.kind = ViewKind::Ronchi;
  v.lpi = lpi;
  v.size = 512;
  v.station = 5 + d;
  v.knife = p / 4;  // a bar's edge off the centre
  LinearImage sphere = RenderView(t, v);
  std::vector<int> centre = Edges(sphere, 256), higher = Edges(sphere, 256 - 100);
  // 2dD/(Rp) bright bands across the diameter: twice as many edges.
  EXPECT_NEAR(centre.size() / 2.0, 2 * d * D / (R * p), 1) << "bands";
  // Straight: every edge of the higher row lies where the centre row's does.
  int shifted = 0;
  for (int e : higher)
    for (int c : centre)
      if (std::abs(e - c) <= 4) shifted = std::max(shifted, std::abs(e - c));
  EXPECT_LE(shifted, 1);
  EXPECT_GE(higher.size() + 2, centre.size() - 4);

  // A paraboloid seen from near its centre: the outer bands bend.
  TestRecord para = perfect(R, D);
  v.station = 5 + 3.3;
  LinearImage bent = RenderView(para, v);
  centre = Edges(bent, 256);
  higher = Edges(bent, 256 - 100);
  ASSERT_FALSE(centre.empty());
  int outer_shift = std::abs(higher.back() - centre.back());
  EXPECT_GE(outer_shift, 3) << "a paraboloid's outermost band edge, centre row " << centre.back() << ", higher row "
                            << higher.back();
}

// Four openings with card between them on a 200 mm mirror.
TestRecord Card() {
  TestRecord t = perfect(1500, 200);
  t.Nmask = 4;
  t.Mtype2 = 1;
  const double inner[5] = {0, 10, 30, 60, 90}, outer[5] = {0, 20, 45, 80, 100};
  for (int z = 1; z <= 4; z++) {
    t.Mask[z][0] = inner[z];
    t.Mask[z][1] = outer[z];
    double h = (inner[z] + outer[z]) / 2;
    t.KEdata[z][0] = 5 + h * h / 3000;
  }
  return t;
}

TEST(Views, TheMaskCardShowsItsOpeningsWhereTheMaskSays) {
  TestRecord t = Card();
  const double H = 200.0 / 6;  // the openings' half-height, a third of the radius
  for (ViewKind kind : {ViewKind::Open, ViewKind::Knife}) {
    ViewSettings v;
    v.kind = kind;
    v.mask = true;
    v.size = 400;
    v.station = 5;
    LinearImage image = RenderView(t, v);
    ASSERT_EQ(image.width, 400);
    const double px = 100 / (0.45 * 400), c = 200;
    int lit = 0, dark = 0;
    for (int j = 0; j < 400; j++)
      for (int i = 0; i < 400; i++) {
        double x = (i + 0.5 - c) * px, y = (c - j - 0.5) * px, r = std::hypot(x, y);
        // The distance inside the nearest opening (negative outside).
        double inside = -1e9;
        for (int z = 1; z <= 4; z++)
          inside = std::max(inside, std::min({r - t.Mask[z][0], t.Mask[z][1] - r, H - std::fabs(y)}));
        if (inside < -1.5 * px) {
          EXPECT_EQ(image.at(i, j), 0) << "card at " << x << ", " << y << " mm";
          dark++;
        } else if (inside > 1.5 * px && kind == ViewKind::Open) {
          EXPECT_NEAR(image.at(i, j), 1, 1e-6) << "opening at " << x << ", " << y << " mm";
          lit++;
        }
      }
    if (kind == ViewKind::Open) {
      EXPECT_GT(lit, 5000);
    }
    EXPECT_GT(dark, 100000);
  }
  // Effective radii alone give no card to draw.
  TestRecord bare = perfect(1500, 200);
  ViewSettings v;
  v.mask = true;
  OpticsFault fault = OpticsFault::None;
  EXPECT_EQ(RenderView(bare, v, &fault).width, 0);
  EXPECT_EQ(fault, OpticsFault::NoMaskRadii);
}

}  // namespace

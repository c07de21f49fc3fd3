// The rings of the star images stepped by a rotation, against the maths
// library's form of them: every sample of every ring from every start angle
// the F7 screen can draw lies on the library's pixel, and the rings drawn
// from them are the library form's dot for dot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/record.h"
#include "core/trunc.h"
#include "platform/graphics.h"
#include "screens/spot_rings.h"

namespace {

// Where the pictures stand on the F7 screen; any centre gives the same
// truncations.
constexpr int Cx = 195, Cy = 220;

// The start angle the screen draws for a generator value ending in j.
double start_angle(int j) { return j / 1000.0 * 2 * pi; }

// Sample i of ring k as the maths library places it.
RingPixel library_pixel(int k, int cx, int cy, double phistart, int i) {
  double dphi = 2 * pi / ring_samples(k);
  double phi = phistart + i * dphi;
  return {trunc_int(std::cos(phi) * k) + cx, trunc_int(std::sin(phi) * k) + cy};
}

// The walks of a sweep over rings and start angles: the samples put on
// another pixel than the library's, the first few reported, and the
// coordinates the walks took from the library.
struct Sweep {
  int differences = 0, library_coordinates = 0;

  void walk(int k, int j) {
    RingWalk walk(k, Cx, Cy, start_angle(j));
    EXPECT_EQ(walk.samples(), ring_samples(k)) << "ring " << k;
    // In stretches of 1, 2, 3, ... samples, so that a stretch starts on an
    // even sample and on an odd one alike.
    std::vector<RingPixel> got(walk.samples() + 1);
    int i = 0;
    for (int stretch = 1, n; (n = walk.next(&got[i], stretch)) > 0; stretch++) i += n;
    EXPECT_EQ(i, walk.samples()) << "ring " << k;
    for (i = 0; i < walk.samples(); i++) {
      RingPixel expected = library_pixel(k, Cx, Cy, start_angle(j), i);
      if ((got[i].x != expected.x || got[i].y != expected.y) && ++differences <= 10)
        ADD_FAILURE() << "ring " << k << ", start angle " << j << "/1000 turn, sample " << i
                      << ": expected (" << expected.x << ", " << expected.y << "), got (" << got[i].x
                      << ", " << got[i].y << ")";
    }
    library_coordinates += walk.library_coordinates();
  }
};

TEST(RingWalk, EverySampleOfEveryRingFromEveryStartAngleOnTheLibrarysPixel) {
  Sweep sweep;
  for (int j = 0; j < 1000; j++)
    for (int k = 1; k <= 100; k++) sweep.walk(k, j);
  EXPECT_EQ(sweep.differences, 0);
  // The library is asked where a stepped value lies near a pixel boundary:
  // about 48 coordinates per pair of pictures, 100 rings each.
  EXPECT_GT(sweep.library_coordinates, 10000);
  EXPECT_LT(sweep.library_coordinates, 50000);
}

// Samples whose library value lies within a hair of a pixel boundary, where
// the stepped value alone would truncate to the pixel beside it.
TEST(RingWalk, NearAPixelBoundaryTheLibraryDecides) {
  struct Case {
    int k, j, i;
    bool x;          // the coordinate on the boundary: x, else y
    int truncation;  // the library's value truncated toward zero
  } cases[] = {
      {1, 0, 0, true, 1},       // cos(0) * 1 is 1
      {1, 250, 0, false, 0},    // sin(pi/2) * 1, pi as stored: 0.99999999999999967
      {12, 0, 113, true, -11},  // -11.999999999999982
      {27, 0, 127, false, 26},  // 26.999999999999989
      {38, 0, 537, false, -37}, // -37.999999999999879
  };
  for (const Case& c : cases) {
    RingWalk walk(c.k, Cx, Cy, start_angle(c.j));
    std::vector<RingPixel> first(c.i + 1);
    walk.next(first.data(), c.i);
    int before = walk.library_coordinates();
    RingPixel got{};
    walk.next(&got, 1);
    int after = walk.library_coordinates();
    RingPixel expected = library_pixel(c.k, Cx, Cy, start_angle(c.j), c.i);
    int coordinate = c.x ? got.x - Cx : got.y - Cy;
    EXPECT_EQ(coordinate, c.truncation) << "ring " << c.k << ", sample " << c.i;
    EXPECT_EQ(got.x, expected.x) << "ring " << c.k << ", sample " << c.i;
    EXPECT_EQ(got.y, expected.y) << "ring " << c.k << ", sample " << c.i;
    EXPECT_GT(after, before) << "ring " << c.k << ", sample " << c.i;
  }
}

// A start angle that is no number puts every sample where the library form
// puts it, on the centre, with no undefined conversion on the way.
TEST(RingWalk, StartAngleThatIsNoNumberAsTheLibraryForm) {
  const double angles[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()};
  for (double phistart : angles) {
    RingWalk walk(5, Cx, Cy, phistart);
    std::vector<RingPixel> got(walk.samples());
    EXPECT_EQ(walk.next(got.data(), walk.samples()), walk.samples()) << phistart;
    for (int i = 0; i < walk.samples(); i++) {
      EXPECT_EQ(got[i].x, Cx) << phistart << ", sample " << i;
      EXPECT_EQ(got[i].y, Cy) << phistart << ", sample " << i;
    }
    RingPixel none;
    EXPECT_EQ(walk.next(&none, 1), 0) << phistart << ": a sample after the last";
    EXPECT_EQ(walk.library_coordinates(), 2 * walk.samples()) << phistart;
  }
}

// The ring as the maths library draws it: every sample's cosine and sine
// from the library, the dots' levels following the accumulated error.
int library_ring(int k, double fill, int cx, int cy, double phistart) {
  const int colour[4] = {Black, DarkGray, LightGray, White};
  auto level = [](double value) {
    return value > 0.8335 ? 3 : value > 0.5 ? 2 : value > 0.1665 ? 1 : 0;
  };
  int Nplaced = 0, iiold = 0, jjold = 0, fillN = 0;
  double dfill = fill;
  for (int i = 0; i < ring_samples(k); i++) {
    RingPixel p = library_pixel(k, cx, cy, phistart, i);
    if (p.x == iiold && p.y == jjold) continue;
    int kk;
    if (Nplaced > 0) {
      dfill = dfill + fill - fillN / (3.0 * Nplaced);
      kk = level(dfill);
      fillN += kk;
    } else {
      kk = level(fill);
      fillN = kk;
    }
    putpixel(p.x, p.y, colour[kk]);
    Nplaced++;
    iiold = p.x;
    jjold = p.y;
  }
  return Nplaced;
}

// The first pixel, row by row, where the screen differs from `expected`,
// described; empty when none does.
std::string first_difference(const Framebuffer& expected) {
  if (std::memcmp(&expected, &framebuffer(), sizeof expected) == 0) return "";
  for (int y = 0; y < ScreenH; y++)
    for (int x = 0; x < ScreenW; x++)
      if (expected.px[y][x] != framebuffer().px[y][x])
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): expected colour " +
               std::to_string(expected.px[y][x]) + ", got " +
               std::to_string(framebuffer().px[y][x]);
  return "";
}

// Both pictures' rings on a red screen, every level from black to white
// and beyond, from start angles with many and with few boundary samples;
// the second picture reaches off the screen's left edge.
TEST(StarRings, DrawnAsTheLibraryFormDrawsThem) {
  const int angles[] = {0, 1, 250, 500, 737, 999};
  const int centres[] = {Cx, 60};
  initgraph();
  setfillstyle(SolidFill, Red);
  for (int j : angles)
    for (int cx : centres)
      for (int k = 1; k <= 100; k++) {
        double fill = (k % 9 - 1) / 6.0;  // -1/6 .. 7/6
        bar(0, 0, ScreenW - 1, ScreenH - 1);
        int placed = library_ring(k, fill, cx, Cy, start_angle(j));
        Framebuffer expected = framebuffer();
        bar(0, 0, ScreenW - 1, ScreenH - 1);
        EXPECT_EQ(spot_ring(k, fill, cx, Cy, start_angle(j)), placed)
            << "ring " << k << ", start angle " << j << "/1000 turn, centre x " << cx;
        EXPECT_EQ(first_difference(expected), "")
            << "ring " << k << ", start angle " << j << "/1000 turn, centre x " << cx;
      }
}

// Many rings drawn together, in the F7 screen's order and in others: on
// one centre, where a ring covers pixels of the rings before it, and
// around two, whole on the screen or reaching off its left edge, more of
// them than are drawn at once and fewer: each as the library form draws
// it, in turn.
TEST(StarRings, ManyDrawnAsTheLibraryFormDrawsThemInTurn) {
  struct Case {
    const char* name;
    std::vector<StarRing> rings;
  };
  auto fill = [](int k) { return (k % 9 - 1) / 6.0; };
  std::vector<Case> cases(4);
  cases[0].name = "the F7 screen's two pictures, rings 1 to 100";
  for (int k = 1; k <= 100; k++) {
    cases[0].rings.push_back({k, fill(k), 195, 220, start_angle(7 * k % 1000)});
    cases[0].rings.push_back({k, fill(k + 4), 445, 220, start_angle(999 - 3 * k % 1000)});
  }
  cases[1].name = "one centre, rings 100 down to 1 and 1 to 100";
  for (int k = 100; k >= 1; k--) cases[1].rings.push_back({k, fill(k + 2), Cx, Cy, start_angle(k)});
  for (int k = 1; k <= 100; k++) cases[1].rings.push_back({k, fill(k + 1), Cx, Cy, start_angle(737)});
  cases[2].name = "seventeen rings of radius 40 on one centre, then some off the left edge";
  for (int j = 0; j < 17; j++) cases[2].rings.push_back({40, j / 16.0, Cx, Cy, start_angle(59 * j)});
  for (int k = 50; k <= 70; k += 3) cases[2].rings.push_back({k, fill(k), 30, Cy, start_angle(k)});
  cases[3].name = "three rings";
  cases[3].rings = {{1, 0.5, Cx, Cy, 0}, {2, 1.0, Cx, Cy, start_angle(1)}, {100, 0.3, Cx, Cy, start_angle(999)}};
  initgraph();
  setfillstyle(SolidFill, Red);
  for (const Case& c : cases) {
    bar(0, 0, ScreenW - 1, ScreenH - 1);
    for (const StarRing& r : c.rings) library_ring(r.k, r.fill, r.cx, r.cy, r.phistart);
    Framebuffer expected = framebuffer();
    bar(0, 0, ScreenW - 1, ScreenH - 1);
    spot_rings(c.rings.data(), static_cast<int>(c.rings.size()));
    EXPECT_EQ(first_difference(expected), "") << c.name;
  }
}

}  // namespace

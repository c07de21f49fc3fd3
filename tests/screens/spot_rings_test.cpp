// The rings of the star images found boundary by boundary, against the
// maths library's form of them: every ring from every start angle the F7
// screen can draw has the library's dots, and the rings drawn from them are
// the library form's dot for dot.
#include <gtest/gtest.h>

#include <algorithm>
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

// The dots of ring k as the maths library places its samples, relative to
// the centre: sample 0 and each sample on another pixel than the one before.
std::vector<RingPixel> library_dots(int k, double phistart) {
  std::vector<RingPixel> dots;
  for (int i = 0; i < ring_samples(k); i++) {
    RingPixel p = library_pixel(k, 0, 0, phistart, i);
    if (dots.empty() || p.x != dots.back().x || p.y != dots.back().y) dots.push_back(p);
  }
  return dots;
}

// ring_dots against the library's dots, the first difference described;
// empty when there is none.  The samples the library placed are added to
// *library.
std::string dots_difference(int k, double phistart, int* library) {
  std::vector<RingPixel> expected = library_dots(k, phistart);
  std::vector<RingPixel> got(std::max(ring_samples(k), 0) + 1);
  int from_library = 0;
  int n = ring_dots(k, phistart, got.data(), &from_library);
  *library += from_library;
  auto at = [](const RingPixel& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; };
  for (int d = 0; d < std::min<int>(n, expected.size()); d++)
    if (got[d].x != expected[d].x || got[d].y != expected[d].y)
      return "dot " + std::to_string(d) + ": expected " + at(expected[d]) + ", got " + at(got[d]);
  if (n != static_cast<int>(expected.size()))
    return "expected " + std::to_string(expected.size()) + " dots, got " + std::to_string(n);
  return "";
}

TEST(RingDots, EveryRingFromEveryStartAngleAsTheLibraryPlacesIt) {
  int differences = 0, library = 0;
  for (int j = 0; j < 1000; j++)
    for (int k = 1; k <= 100; k++) {
      std::string difference = dots_difference(k, start_angle(j), &library);
      if (!difference.empty() && ++differences <= 10)
        ADD_FAILURE() << "ring " << k << ", start angle " << j << "/1000 turn: " << difference;
    }
  EXPECT_EQ(differences, 0);
  // The library places the samples near a boundary or a quarter turn:
  // about 19 per start angle, 100 rings.
  EXPECT_GT(library, 10000);
  EXPECT_LT(library, 40000);
}

// Samples whose library value lies within a hair of an integer, where the
// pixel depends on the library's last digits: the ring's dots are the
// library's, and it placed some of them.
TEST(RingDots, NearAPixelBoundaryTheLibraryDecides) {
  struct Case {
    int k, j;
    const char* sample;  // the sample's library value
  } cases[] = {
      {1, 0, "x of sample 0, cos(0) * 1, is 1"},
      {1, 250, "y of sample 0, sin(pi/2) * 1 with pi as stored, is 0.99999999999999967"},
      {12, 0, "x of sample 113 is -11.999999999999982"},
      {27, 0, "y of sample 127 is 26.999999999999989"},
      {38, 0, "y of sample 537 is -37.999999999999879"},
  };
  for (const Case& c : cases) {
    int library = 0;
    EXPECT_EQ(dots_difference(c.k, start_angle(c.j), &library), "") << "ring " << c.k << ", " << c.sample;
    EXPECT_GT(library, 0) << "ring " << c.k << ", " << c.sample;
  }
}

// Start angles that are no number, or outside a turn, and rings beyond the
// radius placed boundary by boundary: the library places every sample.
TEST(RingDots, OutsideTheSteppedRangeAsTheLibraryForm) {
  struct Case {
    int k;
    double phistart;
    bool stepped;
  } cases[] = {
      {5, std::numeric_limits<double>::quiet_NaN(), false},
      {5, std::numeric_limits<double>::infinity(), false},
      {5, -0.5, false},
      {5, 7.0, false},
      {9000, start_angle(371), true},
      {9001, start_angle(371), false},
  };
  for (const Case& c : cases) {
    int library = 0;
    EXPECT_EQ(dots_difference(c.k, c.phistart, &library), "") << "ring " << c.k << " from " << c.phistart;
    if (c.stepped)
      EXPECT_LT(library, ring_samples(c.k) / 20) << "ring " << c.k << " from " << c.phistart;
    else
      EXPECT_EQ(library, ring_samples(c.k)) << "ring " << c.k << " from " << c.phistart;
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

// The rings drawn together on a red screen against the library form's
// drawing of each in turn: the first pixel that differs, described, or
// empty.
std::string drawn_difference(const std::vector<StarRing>& rings) {
  initgraph();
  setfillstyle(SolidFill, Red);
  bar(0, 0, ScreenW - 1, ScreenH - 1);
  for (const StarRing& r : rings) library_ring(r.k, r.fill, r.cx, r.cy, r.phistart);
  Framebuffer expected = framebuffer();
  bar(0, 0, ScreenW - 1, ScreenH - 1);
  spot_rings(rings.data(), static_cast<int>(rings.size()));
  return first_difference(expected);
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
  std::vector<Case> cases(5);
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
  // The pixel before a ring's first sample counts as the screen's (0, 0).
  cases[4].name = "rings whose first sample falls on the screen's pixel (0, 0)";
  cases[4].rings = {{5, 0.5, -5, 0, 0}, {40, 0.3, -40, 0, 0}, {40, 0.7, 0, -40, start_angle(250)}};
  for (const Case& c : cases) EXPECT_EQ(drawn_difference(c.rings), "") << c.name;
}

// Drawings in turn that find the levels of their rings' means kept from the
// drawing before: the F7 screen's pictures redrawn from new start angles,
// where a ring may have more dots than before, and rings of one mean
// growing and then shrinking, where each needs more levels than the one
// before or fewer.  Each is the library form's.
TEST(StarRings, RedrawnAsTheLibraryFormDrawsThem) {
  struct Drawing {
    std::string name;
    std::vector<StarRing> rings;
  };
  auto pictures = [](int turn) {
    Drawing d{"the F7 screen's pictures, start angles " + std::to_string(turn), {}};
    for (int k = 1; k <= 100; k++) {
      d.rings.push_back({k, (k % 9 - 1) / 6.0, 195, 220, start_angle((37 * k + 101 * turn) % 1000)});
      d.rings.push_back({k, (k % 7) / 6.0, 445, 220, start_angle((53 * k + 7 * turn) % 1000)});
    }
    return d;
  };
  std::vector<Drawing> drawings = {pictures(0), pictures(1), pictures(2), pictures(0)};
  Drawing growing{"rings of one mean, 1 to 100", {}}, shrinking{"rings of one mean, 100 to 1", {}};
  for (int k = 1; k <= 100; k += 3) growing.rings.push_back({k, 0.4, Cx, Cy, start_angle(k)});
  for (int k = 100; k >= 1; k -= 3) shrinking.rings.push_back({k, 0.4, Cx, Cy, start_angle(3 * k)});
  drawings.push_back(growing);
  drawings.push_back(shrinking);
  drawings.push_back(growing);
  for (const Drawing& d : drawings) EXPECT_EQ(drawn_difference(d.rings), "") << d.name;
}

}  // namespace

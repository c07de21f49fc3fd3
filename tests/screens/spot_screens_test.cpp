// F6 and F7 read back from the framebuffer, the star images' rings, and the
// offset and obstruction dialogue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/diffraction.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "screens/analysis_screens.h"
#include "screens/focus.h"
#include "screens/plots.h"
#include "screens/spot_rings.h"
#include "tests/support/harness.h"
#include "tests/support/records.h"
#include "ui/keys.h"

namespace {

// The reference radius after the offset field was left: the best-fit
// offset as the field shows it, with 4 digits.
double field_radius(TestRecord& t) {
  double R = Calc_surface(t, t);
  return R + std::stod(g(MinError1(t, t, R) - R, 4));
}

// The ideal intensity at k tenths of lambda/D for a mirror of diameter D,
// from the kernel table: the area-weighted mean of the kernel, squared.
double ideal_intensity(const TestRecord& t, double D, int k) {
  double alfa1 = k * (10 * lambda / D / Npoint) / lambda;
  double A = 0, area = 0;
  for (int i = 0; i <= Npoint; i++) {
    double x = i * D / (2 * Npoint);
    A += x * t.Bessel[static_cast<int>(x * (100 * alfa1))];
    area += x;
  }
  A /= pi * area;
  return A * A;
}

TEST(DiffractionScreen, PerfectMirrorFromLogZeroAtTheTopLeft) {
  TestRecord t = perfect();
  ASSERT_FALSE(run_with_keys("", [&] { Spot_analysis(t, t, t); }));
  EXPECT_EQ(t.nav.shown, ScreenId::Diffraction);
  EXPECT_TRUE(shows_message(4, " <F6> Spot Diffraction Analysis -- perfect.vlm ", White));
  EXPECT_EQ(px(10, 10), White);
  EXPECT_EQ(px(628, 418), White);
  const char* labels[] = {"-5", "-4.5", "-4", "-3.5", "-3", "-2.5", "-2", "-1.5", "-1", "-0.5", "0"};
  for (int i = 0; i <= 10; i++) EXPECT_TRUE(shows_right_bottom(88, 316 - 20 * i, labels[i], White)) << i;
  EXPECT_TRUE(shows_upward(38, 167, "Log10(Intensity)", White));
  for (int n = 1; n <= 10; n++) EXPECT_TRUE(shows(85 + 50 * n, 317, std::to_string(n), White)) << n;
  EXPECT_TRUE(shows(183, 330, "Angle from spot center (times D/lambda)", White));
  // No zone marks above the area: only the curve's start, one row above it.
  EXPECT_EQ(count_colour(0, 100, 639, 111, LightMagenta) + count_colour(0, 100, 639, 111, Magenta), 0);
  EXPECT_EQ(count_colour(0, 100, 639, 110, Yellow), 0);
  EXPECT_TRUE(shows(50, 402, "Central Obstruction (%)", White));
  EXPECT_TRUE(shows(345, 402, "Offset from RoC (mm)", White));
  EXPECT_TRUE(shows_message(mesloc, OffsetPrompt, Yellow));
  EXPECT_TRUE(shows(244, 402, "0", Green));  // obstruction at rest
  // Legend.
  EXPECT_EQ(px(503, 117), LightBlue);
  EXPECT_EQ(px(583, 146), LightBlue);
  EXPECT_EQ(px(504, 118), Blue);
  EXPECT_TRUE(shows(533, 122, "Ideal", LightMagenta));
  EXPECT_TRUE(shows(533, 134, "Actual", Yellow));
  EXPECT_EQ(count_colour(509, 125, 528, 125, LightMagenta), 20);
  EXPECT_EQ(count_colour(509, 137, 528, 137, Yellow), 20);
  // Both curves are the ideal one: the actual, in yellow, lies over it.
  double D = 200;
  for (int k = 0; k <= Npoint; k++) {
    double I = ideal_intensity(t, D, k);
    double L = I > 0.00001 ? std::log10(I) : -5;
    int i = static_cast<int>(93 + (k * (10 * lambda / D / Npoint)) * 500 / (10 * lambda / D / Npoint * Npoint));
    int j = static_cast<int>(312 - (L + 5) * 200 / 5);
    if (i >= 503 && j >= 117 && j <= 146) continue;  // under the legend
    EXPECT_EQ(px(i, j), Yellow) << k;
  }
  // Inten[0] is (Bessel[0]/pi)^2 = 1 + 3.4e-8: one row above the top line.
  EXPECT_EQ(px(93, 111), Yellow);
  EXPECT_EQ(count_colour(93, 112, 593, 312, LightMagenta), count_colour(503, 117, 583, 146, LightMagenta));
}

TEST(DiffractionScreen, ActualCurveBelowTheIdealWithAnObstruction) {
  TestRecord start = mirror8(), t = start;
  ASSERT_FALSE(run_with_keys("Right \"30\" Enter", [&] { Spot_analysis(t, t, t); }));
  Volume(start, start, field_radius(start));
  double alfa[105], I[105], I1[105];
  Calc_intensity(start, 203.2, 30, Npoint, alfa, I, I1);
  for (int k = 0; k <= Npoint; k++) {
    double L = I1[k] > 0.00001 ? std::log10(I1[k]) : -5;
    int i = static_cast<int>(93 + alfa[k] * 500 / alfa[Npoint]);
    int j = static_cast<int>(312 - (L + 5) * 200 / 5);
    if (i >= 503 && j >= 117 && j <= 146) continue;
    EXPECT_EQ(px(i, j), Yellow) << k;
  }
  StrehlEER(start, 203.2, 30);
  EXPECT_EQ(t.Strehl, start.Strehl);
  EXPECT_EQ(t.EER, start.EER);
  EXPECT_TRUE(shows(504, 366, g(start.Strehl, 3), Green));
  EXPECT_TRUE(shows(244, 402, "30", Cyan));
}

// The pictures lie in columns 96..294 and 346..544, rows 121..319: dots
// truncated toward zero on rings up to 100 pixels.
void expect_star_images() {
  for (int y = 100; y <= 340; y++)
    for (int x = 14; x <= 626; x++) {
      bool inside = y >= 121 && y <= 319 && ((x >= 96 && x <= 294) || (x >= 346 && x <= 544));
      if (!inside && !(y >= 325 && y <= 332)) {
        EXPECT_EQ(px(x, y), Black) << x << "," << y;
      }
    }
  // Bounded by the white ring 100: the outermost dot of every row is white.
  for (int cx : {195, 445})
    for (int y = 121; y <= 319; y++) {
      int left = cx - 100, right = cx + 100;
      while (left < cx && px(left, y) == 0) left++;
      while (right > cx && px(right, y) == 0) right--;
      EXPECT_EQ(px(left, y), White) << cx << "," << y;
      EXPECT_EQ(px(right, y), White) << cx << "," << y;
    }
  EXPECT_TRUE(shows(175, 325, "Ideal", LightMagenta));
  EXPECT_TRUE(shows(421, 325, "Actual", Yellow));
  EXPECT_EQ(count_colour(0, 100, 639, 340, Blue), 0);  // no plot area
}

TEST(StarImages, TwoPicturesBoundedByRingHundred) {
  TestRecord t = mirror8();
  ASSERT_FALSE(run_with_keys("", [&] { Spot_v(t, t, t); }));
  EXPECT_EQ(t.nav.shown, ScreenId::Stars);
  EXPECT_TRUE(shows_message(4, " <F7> Spot Visualization -- mirror8.vlm ", White));
  EXPECT_EQ(px(10, 10), White);
  EXPECT_EQ(px(12, 12), White);
  expect_star_images();
  EXPECT_TRUE(shows(210, 28, "    Number of zones", White));
  EXPECT_TRUE(shows(50, 351, "Glass Remaining (mm^3)", White));
  EXPECT_TRUE(shows(50, 402, "Central Obstruction (%)", White));
  EXPECT_TRUE(shows(345, 402, "Offset from RoC (mm)", White));
  EXPECT_TRUE(shows_message(mesloc, OffsetPrompt, Yellow));
  // The centre of the ideal image is white, the actual image's dimmer.
  EXPECT_EQ(px(195, 220), White);
}

TEST(StarImages, RedrawKeepsThePicturesInPlace) {
  TestRecord t = mirror8();
  ASSERT_FALSE(run_with_keys("Right \"80\" Enter Left Up Enter", [&] { Spot_v(t, t, t); }));
  expect_star_images();
}

// The pictures are painted over what the screen shows: nothing is cleared.
TEST(StarImages, PaintOverThePreviousScreen) {
  TestRecord t = mirror8();
  double R = Calc_surface(t, t);
  setfillstyle(1, 4);
  bar(0, 0, 639, 479);
  spot_vis(t, t, t, R, 203.2, 0);
  EXPECT_EQ(px(320, 220), Red);   // between the pictures
  EXPECT_EQ(px(100, 125), Red);   // a corner of the picture's square, outside ring 100
  EXPECT_EQ(px(11, 11), Red);     // between the frame's two rectangles
  EXPECT_EQ(px(195, 220), White);
}

// Dots of one ring drawn on a red screen: every pixel not red is a dot.
struct RingDots {
  int placed, colours[16];
};

RingDots ring_on_red(int k, double fill, double phistart = 0.3) {
  setfillstyle(1, 4);
  bar(0, 0, 639, 479);
  RingDots r{};
  r.placed = spot_ring(k, fill, 320, 240, phistart);
  for (int y = 240 - k - 1; y <= 240 + k + 1; y++)
    for (int x = 320 - k - 1; x <= 320 + k + 1; x++) r.colours[px(x, y)]++;
  return r;
}

double dots(const RingDots& r) { return r.colours[0] + r.colours[8] + r.colours[7] + r.colours[15]; }

TEST(StarRings, SamplesPerRing) {
  EXPECT_EQ(ring_samples(1), 18);
  EXPECT_EQ(ring_samples(100), 1884);
  EXPECT_EQ(ring_samples(50), 942);
  // Ring 1 from angle 0: (1, 0), then every other sample truncates to the
  // centre, and consecutive samples on one pixel give one dot.
  started_record();
  EXPECT_EQ(spot_ring(1, 2.0, 320, 240, 0), 2);
  EXPECT_EQ(px(321, 240), White);
  EXPECT_EQ(px(320, 240), White);
  EXPECT_EQ(count_colour(310, 230, 330, 250, White), 2);
}

TEST(StarRings, MixtureFollowsTheTarget) {
  started_record();
  struct Case {
    double fill;
    int lower, upper;      // the two colours mixed
    double upper_share;    // share of the brighter one
  } cases[] = {{0.25, 0, 8, 0.75}, {0.9, 7, 15, 0.7}, {0.5, 8, 7, 0.5}};
  for (const Case& c : cases) {
    RingDots r = ring_on_red(60, c.fill);
    double n = dots(r);
    EXPECT_NEAR(n, r.placed, 3) << c.fill;  // a pixel is visited again only where the ring closes
    EXPECT_NEAR(r.colours[c.upper] / n, c.upper_share, 0.03) << c.fill;
    EXPECT_NEAR((r.colours[c.lower] + r.colours[c.upper]) / n, 1, 0.01) << c.fill;
    double mean = (r.colours[8] + 2.0 * r.colours[7] + 3.0 * r.colours[15]) / (3 * n);
    EXPECT_NEAR(mean, c.fill, 0.01) << c.fill;
  }
}

TEST(StarRings, TargetsOutsideZeroToOneGiveOneColour) {
  started_record();
  struct Case {
    double fill;
    int colour;
  } cases[] = {{-1.0 / 6, 0}, {-0.01, 0}, {1.01, 15}, {2.0, 15}};
  for (const Case& c : cases) {
    RingDots r = ring_on_red(40, c.fill);
    EXPECT_EQ(r.colours[c.colour], dots(r)) << c.fill;
    EXPECT_GT(dots(r), 200);
  }
}

TEST(StarRings, IdealPictureBrightCoreAndFirstDarkRing) {
  TestRecord t = perfect();
  Calc_surface(t, t);
  Volume(t, t, t.RoC);
  double alfa[205], I[205], I1[205], level[105];
  Calc_intensity(t, 200, 0, 100, alfa, I, I1);
  ring_levels(I, level);
  EXPECT_EQ(level[100], 2.0);
  for (int k = 1; k <= 12; k++) {
    RingDots r = ring_on_red(k, level[k]);
    double black = r.colours[0] / dots(r);
    if (k <= 6) {
      EXPECT_EQ(r.colours[15], dots(r)) << k;
    } else if (k <= 11) {
      EXPECT_LT(black, 0.5) << k;
    } else {
      EXPECT_GT(black, 0.9);
    }
  }
  for (int k = 60; k <= 99; k++) {
    RingDots r = ring_on_red(k, level[k]);
    EXPECT_EQ(r.colours[0], dots(r)) << k;
  }
}

TEST(StarRings, LevelsFromTheLogarithm) {
  double I[101] = {}, level[105] = {};
  const double intensity[] = {1, std::pow(10, -0.5), std::pow(10, -3.5), 0.0001, 0.00001, 0, 0.01};
  const double expected[] = {7.0 / 6, 1, 0, -1.0 / 6, -1.0 / 6, -1.0 / 6, 0.5};
  for (int k = 0; k < 7; k++) I[k + 1] = intensity[k];
  I[100] = 0;
  ring_levels(I, level);
  for (int k = 0; k < 7; k++) EXPECT_NEAR(level[k + 1], expected[k], 1e-12) << k;
  EXPECT_EQ(level[100], 2.0);
}

// The same sequence in every run and on every platform: the C standard's
// example generator, never seeded; a screen state starts one afresh.
TEST(StarRings, GeneratorStartsAsTheStandardExample) {
  ScreenState s;
  std::vector<int> got;
  for (int i = 0; i < 4; i++) got.push_back(s.stars.next());
  EXPECT_EQ(got, (std::vector<int>{16838, 5758, 10113, 17515}));
}

// The obstruction and offset fields of F6 and F7.
using ScreenFn = void (*)(const TestDescription&, Reduction&, ScreenState&);
const ScreenFn Spots[] = {Spot_analysis, Spot_v};
constexpr Rect OffsetField = {511, 398, 599, 412};
constexpr Rect ObstructionField = {240, 398, 312, 412};
constexpr Rect PromptLine = {0, mesloc, 639, mesloc + 14};

TEST(ObstructionDialogue, ClampedToZeroToEighty) {
  struct Case {
    const char* typed;
    double cob;
    const char* shown;
  } cases[] = {{"95", 80, "80"}, {"-3", 0, "0"}, {"12.7", 12.7, "12.7"}, {"80", 80, "80"}};
  for (ScreenFn screen : Spots) {
    for (const Case& c : cases) {
      TestRecord start = mirror8(), t = start;
      ASSERT_FALSE(run_with_keys(std::string("Right \"") + c.typed + "\" Enter", [&] { screen(t, t, t); }));
      Volume(start, start, field_radius(start));
      StrehlEER(start, 203.2, c.cob);
      EXPECT_EQ(t.EER, start.EER) << c.typed;
      EXPECT_EQ(t.Strehl, start.Strehl) << c.typed;
      EXPECT_TRUE(shows(244, 402, c.shown, Cyan)) << c.typed;
      EXPECT_TRUE(shows_message(mesloc, ObstructionPrompt, Yellow));
    }
  }
}

TEST(ObstructionDialogue, LeftAndRightSwitchFields) {
  for (ScreenFn screen : Spots) {
    TestRecord t = mirror8();
    ASSERT_FALSE(run_with_keys("Up Right", [&] { screen(t, t, t); }));
    // Editing the obstruction: its field blue with a magenta frame, the
    // offset at rest in green on black with 5 digits.
    EXPECT_TRUE(shows_message(mesloc, ObstructionPrompt, Yellow));
    EXPECT_EQ(px(240, 398), Magenta);
    EXPECT_EQ(px(241, 399), Blue);
    EXPECT_EQ(px(511, 398), Black);
    EXPECT_TRUE(shows(244, 402, "0", Cyan));
    Framebuffer obstruction = snapshot();
    ASSERT_FALSE(run_with_keys("Up Right Right", [&] { screen(t, t, t); }));
    EXPECT_TRUE(shows_message(mesloc, OffsetPrompt, Yellow));
    EXPECT_EQ(px(511, 398), Magenta);
    EXPECT_EQ(px(240, 398), Black);
    EXPECT_TRUE(shows(244, 402, "0", Green));
    // No arrow and no switch redrew the plot.  (Each run of F7 draws its
    // pictures from new random start angles, so only the rest compares.)
    if (screen == Spot_analysis) {
      EXPECT_EQ(changed_outside(obstruction, {OffsetField, ObstructionField, PromptLine}), 0);
    } else {
      EXPECT_EQ(changed_outside(obstruction, {OffsetField, ObstructionField, PromptLine,
                                              Rect{95, 120, 295, 320}, Rect{345, 120, 545, 320}}),
                0);
    }
    ASSERT_FALSE(run_with_keys("Up Right Left", [&] { screen(t, t, t); }));
    EXPECT_TRUE(shows_message(mesloc, OffsetPrompt, Yellow));
  }
}

TEST(ObstructionDialogue, ArrowsChangeTheOffsetWithoutRedrawing) {
  for (ScreenFn screen : Spots) {
    TestRecord t = mirror8();
    ASSERT_FALSE(run_with_keys("", [&] { screen(t, t, t); }));
    Framebuffer entry = snapshot();
    TestRecord before = t;
    ASSERT_FALSE(run_with_keys("Up Up Up Down Up", [&] { screen(t, t, t); }));
    EXPECT_EQ(t.EER, before.EER);
    EXPECT_EQ(t.WRMS, before.WRMS);
    if (screen == Spot_analysis) {
      EXPECT_EQ(changed_outside(entry, {OffsetField}), 0);
    }
    ASSERT_FALSE(run_with_keys("Up Up Up Down Up Enter", [&] { screen(t, t, t); }));
    EXPECT_NE(t.WRMS, before.WRMS);
  }
}

TEST(ObstructionDialogue, OffsetAtRestShowsFiveDigits) {
  TestRecord start = perfect(2540), t = start;
  ASSERT_FALSE(run_with_keys("Up Up Right", [&] { Spot_analysis(t, t, t); }));
  EXPECT_TRUE(shows(515, 402, "0.004", Green));
}

TEST(ObstructionDialogue, EnteringAgainStartsAtBestFocusWithoutObstruction) {
  TestRecord t = mirror8();
  ASSERT_FALSE(run_with_keys("", [&] { Spot_analysis(t, t, t); }));
  Framebuffer first = snapshot();
  ASSERT_TRUE(run_with_keys("Right \"50\" Enter Left \"3\" Enter F6", [&] { Spot_analysis(t, t, t); }));
  EXPECT_EQ(t.nav.next, ScreenId::Diffraction);
  ASSERT_FALSE(run_with_keys("", [&] { Spot_analysis(t, t, t); }));
  EXPECT_EQ(changed_outside(first, {}), 0);
}

TEST(ObstructionDialogue, ZeroReferenceRadiusIsRefused) {
  for (ScreenFn screen : Spots) {
    TestRecord t = perfect(1500);
    ASSERT_FALSE(run_with_keys("", [&] { screen(t, t, t); }));
    double EER = t.EER;
    ASSERT_FALSE(run_with_keys("\"-1500\" Enter", [&] { screen(t, t, t); }));
    EXPECT_TRUE(shows_message(mesloc, RadiusRefused, White));
    EXPECT_TRUE(shows(515, 402, "0", Cyan));
    EXPECT_EQ(t.EER, EER);
    // Refused on the way to the obstruction: the refusal stands there too.
    ASSERT_FALSE(run_with_keys("\"-1600\" Right", [&] { screen(t, t, t); }));
    EXPECT_TRUE(shows_message(mesloc, RadiusRefused, White));
    EXPECT_TRUE(shows(244, 402, "0", Cyan));
    ASSERT_FALSE(run_with_keys("\"-1600\" Right Enter", [&] { screen(t, t, t); }));
    EXPECT_TRUE(shows_message(mesloc, ObstructionPrompt, Yellow));
  }
}

}  // namespace

namespace {

// A radius just above zero, or far beyond the mirror's, is drawn and the
// screen still answers.
TEST(ObstructionDialogue, ExtremeReferenceRadiiDrawAndAnswer) {
  for (ScreenFn screen : Spots) {
    TestRecord t = perfect(1500);
    ASSERT_TRUE(run_with_keys("\"-1499\" Enter \"-1500\" Up Enter \"1e300\" Enter Right \"1e300\" Enter Esc",
                              [&] { screen(t, t, t); }));
    EXPECT_EQ(t.nav.next, ScreenId::Exit);
    EXPECT_TRUE(shows(50, 351, "Glass Remaining (mm^3)", White));
  }
}

}  // namespace

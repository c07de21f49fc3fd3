// F4 and F5 read back from the framebuffer, their vertical windows and the
// offset dialogue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "screens/analysis_screens.h"
#include "screens/focus.h"
#include "screens/plots.h"
#include "tests/support/harness.h"
#include "tests/support/records.h"
#include "ui/keys.h"

namespace {

// The window is the next value of 1, 2 or 5 times a power of ten that is not below the error:
// 0.00025 gives 0.0005 and 0.0012 gives 0.002. A value already on such a step keeps it. The
// comparison is relative because powers of ten are not exact in binary.
TEST(SurfaceWindow, PowerOfTenTimesTwoTenthsHalfOrOne) {
  struct Case {
    double dzmax, ymax;
  } cases[] = {{9.9e-05, 0.0001}, {0.00015, 0.0002}, {0.00025, 0.0005}, {0.0007, 0.001},
               {0.0001, 0.0001},  {0.0002, 0.0002},  {0.0005, 0.0005},  {0.0012, 0.002}};
  for (const Case& c : cases) EXPECT_NEAR(surface_window(c.dzmax), c.ymax, c.ymax * 1e-12) << c.dzmax;
}

// The steps are those of the surface window, but an error of 0 must still give a window of some
// height, 0.2, or the scale would divide by zero.
TEST(TransverseWindow, PowerOfTenAboveTimesTwoTenthsHalfOrOne) {
  struct Case {
    double Tmax_abs, ymax;
  } cases[] = {{0, 0.2}, {0.7, 1}, {0.35, 0.5}, {1.5, 2}, {3.7, 5}, {25, 50}, {0.2, 0.2}, {1, 1}};
  for (const Case& c : cases) EXPECT_NEAR(transverse_window(c.Tmax_abs), c.ymax, c.ymax * 1e-12) << c.Tmax_abs;
}

// The metres are cut to a whole number, so 3999 mm still steps by 0.003. Below one metre the count
// would be 0 and the arrows would do nothing, hence the least step of 0.001.
TEST(OffsetStep, OneThousandthOfAMillimetrePerWholeMetre) {
  struct Case {
    double R, dR;
  } cases[] = {{1500, 0.001}, {2540, 0.002}, {3999, 0.003}, {999, 0.001}, {2000, 0.002}, {1e-3, 0.001}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(offset_step(c.R), c.dR) << c.R;
}

// The analysis a screen shows for reference radius R0, computed apart.
struct Expected {
  // R is the radius of curvature as Calc_surface returns it, D the diameter in millimetres and R0
  // the reference radius the results belong to.
  double R, D, R0, ymax;
  // A copy of the starting record that takes the results, so the caller's record stays as it was.
  TestRecord t;
};

// NAN as the offset stands for the best focus, since every ordinary number, 0 included, is an
// offset a test may ask for.
Expected analysed(const TestRecord& start, double offset_from_best = NAN) {
  Expected e{0, 0, 0, 0, start};
  e.R = Calc_surface(e.t, e.t);
  e.D = LengthMm(e.t, e.t.Diam);
  // The best radius is turned into an offset and added to R again below. R + (best - R) can differ
  // from best in the last bit, and the tests compare some results exactly.
  double offset = std::isnan(offset_from_best) ? MinError1(e.t, e.t, e.R) - e.R : offset_from_best;
  e.R0 = e.R + offset;  // the radius as the screen forms it
  // Volume comes last because it works the errors out for the radius it is given: what stays in
  // e.t then belongs to R0 and not to a radius tried in the search for the best focus.
  Volume(e.t, e.t, e.R0);
  return e;
}

// The screen point of profile point i for the window (0, y0)-(D/2, y1).
ivect point(double x, double y, double D, double y0, double y1) {
  // The plot window's mapping written out independently of Scale, truncation included. With D =
  // 200, x = 50 falls on column 93 + 250 = 343, and a y halfway up the window on row 212.
  return {static_cast<int>(93 + x * 500 / (D / 2)), static_cast<int>(312 - (y - y0) * 200 / (y1 - y0))};
}

void expect_common_screen(const char* title) {
  // The screen's frame is two white lines, at 10 and at 12 pixels from the corner, with a black
  // line between them.
  EXPECT_EQ(px(10, 10), White);
  EXPECT_EQ(px(630, 420), White);
  EXPECT_EQ(px(12, 12), White);
  EXPECT_EQ(px(628, 418), White);
  EXPECT_EQ(px(11, 11), Black);
  EXPECT_EQ(px(11, 200), Black);
  EXPECT_TRUE(shows_message(4, title, White)) << title;
  EXPECT_TRUE(shows(223, 330, "Radial distance (percent)", White));
  EXPECT_TRUE(shows(220, 402, "Offset from RoC (mm)", White));
  EXPECT_TRUE(shows(50, 351, "Glass Remaining (mm^3)", White));
  EXPECT_TRUE(shows(210, 28, "    Number of zones", White));
  const std::string menu = "<ESC>-Exit  <F1>-Load  <F2>-Setup  <F3>-KE Readings  <F4>-Surface Error";
  // Half of a character is 4 pixels, so this start centres the menu on column 320.
  EXPECT_TRUE(shows(320 - 4 * int(menu.size()), 456, menu, LightGray));
  EXPECT_TRUE(shows_message(mesloc, OffsetPrompt, Yellow));
}

TEST(SurfaceScreen, MirrorAtBestFocus) {
  TestRecord start = mirror8(), t = start;
  // The run is expected to be false when the keys end with the screen still waiting, and true when
  // a key has left it. With no keys at all, what stands in the framebuffer is the first drawing.
  ASSERT_FALSE(run_with_keys("", [&] { Surface_analysis(t, t, t); }));
  Expected e = analysed(start);
  EXPECT_EQ(t.nav.shown, ScreenId::Surface);
  expect_common_screen(" <F4> Surface Error Analysis -- mirror8.vlm ");
  double ymax = surface_window(e.t.dzmax);
  // The labels below rest on this window: 0.0001 mm is 0.1 micron, so the ten grid lines are 0.01
  // micron apart.
  ASSERT_DOUBLE_EQ(ymax, 0.0001);
  for (int i = 0; i <= 10; i++) EXPECT_TRUE(shows_right_bottom(88, 316 - 20 * i, g(i * 0.01, 3), White)) << i;
  EXPECT_TRUE(shows_upward(38, 117, "Surface Error (microns)", White));
  // The upward caption fills columns 38 to 45. The strips on both sides must stay clear, so
  // neither a label nor a second caption may touch it.
  EXPECT_EQ(count_colour(14, 100, 37, 320, White) + count_colour(46, 100, 52, 320, White), 0);
  // The curve: the surface error of the best focus at every profile point.
  for (int i = 0; i <= Npoint; i++) {
    ivect p = point(e.t.Xpoint[i], e.t.dz[i], e.D, 0, ymax);
    EXPECT_EQ(px(p.i, p.j), White) << i;
  }
  EXPECT_TRUE(shows(232, 351, g(Volume(e.t, e.t, e.R0), 4), Green));
  EXPECT_TRUE(shows(232, 381, g(e.t.TEmax, 3), Green));
  EXPECT_TRUE(shows(390, 402, g(e.R0 - e.R, 4), Cyan));
  // Zone bars: inner/outer mask.
  EXPECT_GT(count_colour(93, 105, 593, 109, LightMagenta), 0);
  EXPECT_GT(count_colour(93, 105, 593, 109, Magenta), 0);
}

TEST(SurfaceScreen, PerfectMirrorLiesOnTheBottomLine) {
  TestRecord t = perfect();
  ASSERT_FALSE(run_with_keys("", [&] { Surface_analysis(t, t, t); }));
  // A perfect mirror does not report 0: dzmax has a floor of 9.9e-05, just under 0.0001, which
  // gives the smallest window and keeps the scale from collapsing.
  EXPECT_EQ(t.dzmax, 9.9e-05);
  const char* labels[] = {"0", "0.01", "0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.08", "0.09", "0.1"};
  for (int i = 0; i <= 10; i++) EXPECT_TRUE(shows_right_bottom(88, 316 - 20 * i, labels[i], White)) << i;
  // The curve covers the bottom line over its whole width, 593 - 93 + 1 pixels.
  EXPECT_EQ(count_colour(93, 312, 593, 312, White), 501);
  EXPECT_TRUE(shows(504, 381, "1/1e+03", Green));
  EXPECT_TRUE(shows(232, 366, "1/500", Green));
  EXPECT_TRUE(shows(232, 351, "0", Green));
  // Effective-radius mask: ticks only.
  EXPECT_EQ(count_colour(93, 105, 593, 109, LightMagenta) + count_colour(93, 105, 593, 109, Magenta), 0);
  // Five zones with ticks of five rows each.
  EXPECT_EQ(count_colour(93, 105, 593, 109, Yellow), 25);
}

// A segment with an end above the window is left out.
TEST(SurfaceScreen, SegmentsAboveTheWindowAreLeftOut) {
  TestRecord start = perfect(), t = start;
  const double offset = 0.05;  // a focus well off the best: the error grows to the edge
  ASSERT_FALSE(run_with_keys("\"0.05\" Enter", [&] { Surface_analysis(t, t, t); }));
  Expected e = analysed(start, offset);
  double ymax = surface_window(e.t.dzmax);
  int inside = 0;
  for (int i = 1; i <= Npoint; i++) {
    ivect p = point(e.t.Xpoint[i], e.t.dz[i], e.D, 0, ymax);
    // A segment needs both of its ends in the window, so a point is sure to be drawn only when its
    // inner neighbour is inside too. That is also why the loop starts at 1.
    if (e.t.dz[i] <= ymax && e.t.dz[i - 1] <= ymax) {
      EXPECT_EQ(px(p.i, p.j), White) << i;
      inside++;
    }
  }
  // Guards against a test that passes without checking anything, should nearly all points lie
  // above the window.
  EXPECT_GT(inside, 50);
  EXPECT_EQ(count_colour(93, 100, 593, 111, White), 0);
}

TEST(TransverseScreen, MirrorAtBestFocus) {
  TestRecord start = mirror8(), t = start;
  ASSERT_FALSE(run_with_keys("", [&] { Transverse_analysis(t, t, t); }));
  Expected e = analysed(start);
  EXPECT_EQ(t.nav.shown, ScreenId::Transverse);
  expect_common_screen(" <F5> Transverse Error Analysis -- mirror8.vlm ");
  // The window must hold errors of either sign, so the largest absolute value decides it and the
  // axis runs from -ymax to ymax.
  double Tabs = 0;
  for (int i = 1; i <= Npoint; i++) Tabs = std::fmax(Tabs, std::fabs(e.t.TE[i]));
  double ymax = transverse_window(Tabs);
  ASSERT_EQ(ymax, 5);
  const char* labels[] = {"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3", "4", "5"};
  for (int i = 0; i <= 10; i++) EXPECT_TRUE(shows_right_bottom(88, 316 - 20 * i, labels[i], White)) << i;
  EXPECT_TRUE(shows_upward(38, 117, "Normalized Transverse Error", White));
  for (int i = 0; i <= Npoint; i++) {
    ivect p = point(e.t.Xpoint[i], e.t.TE[i], e.D, -ymax, ymax);
    EXPECT_EQ(px(p.i, p.j), White) << i;
  }
  EXPECT_TRUE(shows(232, 381, g(e.t.TEmax, 3), Green));
}

TEST(TransverseScreen, PerfectMirrorAlongTheMiddleLine) {
  TestRecord t = perfect();
  ASSERT_FALSE(run_with_keys("", [&] { Transverse_analysis(t, t, t); }));
  const char* labels[] = {"-0.2", "-0.16", "-0.12", "-0.08", "-0.04", "0", "0.04", "0.08", "0.12", "0.16", "0.2"};
  for (int i = 0; i <= 10; i++) EXPECT_TRUE(shows_right_bottom(88, 316 - 20 * i, labels[i], White)) << i;
  // Zero error lies on row 312 - 100 = 212, but a rounding error just above zero gives 211.99...,
  // which is cut to 211. Both rows are accepted, and the next check allows white on no others.
  EXPECT_GE(count_colour(93, 211, 593, 212, White), 501);
  EXPECT_EQ(count_colour(93, 112, 593, 210, White) + count_colour(93, 213, 593, 312, White), 0);
}

// A large error: labels such as "-1.6e+03" would run into the caption, so
// they are given in thousands, "x1e+03" standing above the top one and the
// caption.  Beside the caption, the gap to the labels stays empty.
TEST(TransverseScreen, LabelsOfALargeErrorKeepClearOfTheCaption) {
  TestRecord t = mirror8();
  // One zone's readings are put far off the rest to force a transverse error in the thousands.
  t.KEdata[3][0] = t.KEdata[3][1] = 10;
  ASSERT_FALSE(run_with_keys("", [&] { Transverse_analysis(t, t, t); }));
  // The labels are 400 apart. "-1.6e+03" ending at column 88 would start at 25, across the caption
  // in columns 38 to 45, while "-1.6" starts at 57.
  ASSERT_EQ(transverse_window(t.TEmax), 2000);
  const char* labels[] = {"-2", "-1.6", "-1.2", "-0.8", "-0.4", "0", "0.4", "0.8", "1.2", "1.6", "2"};
  for (int i = 0; i <= 10; i++) EXPECT_TRUE(shows_right_bottom(88, 316 - 20 * i, labels[i], 15)) << i;
  // The factor starts at column 41, in the caption's columns, so it has to stand higher: it ends
  // on row 104 and the caption begins at 117.
  EXPECT_TRUE(shows_right_bottom(88, 104, "x1e+03", 15));
  EXPECT_TRUE(shows_upward(38, 117, "Normalized Transverse Error", 15));
  EXPECT_EQ(count_colour(46, 108, 47, 340, 15), 0);
}

// The offset dialogue, the same on F4 and F5.
using ScreenFn = void (*)(const TestDescription&, Reduction&, ScreenState&);
// Both functions have the same signature, so one loop can put either screen through the same keys.
const ScreenFn Radial[] = {Surface_analysis, Transverse_analysis};

// The field's rectangle, which changes with every key, and the prompt line.
constexpr Rect Field = {386, 398, 474, 412};
constexpr Rect PromptLine = {0, mesloc, 639, mesloc + 14};

TEST(OffsetDialogue, ArrowsChangeTheFieldButNotThePlot) {
  for (ScreenFn screen : Radial) {
    TestRecord t = mirror8();
    ASSERT_FALSE(run_with_keys("", [&] { screen(t, t, t); }));
    Framebuffer entry = snapshot();
    TestRecord before = t;
    // Running the screen again starts it afresh at the best focus, so its first drawing equals the
    // one in entry. Whatever differs afterwards comes from the arrows. The analysis values must
    // not move either, as they follow the plot and not the number in the field.
    ASSERT_FALSE(run_with_keys("Up Up Down Up", [&] { screen(t, t, t); }));
    EXPECT_EQ(changed_outside(entry, {Field}), 0);
    EXPECT_EQ(t.WRMS, before.WRMS);
    EXPECT_EQ(t.dzmax, before.dzmax);
  }
}

TEST(OffsetDialogue, UpThreeTimesThenEnterRedrawsAtThreeSteps) {
  for (ScreenFn screen : Radial) {
    for (double R : {1500.0, 2540.0}) {
      TestRecord start = perfect(R), t = start;
      Expected best = analysed(start);
      // The steps are counted from the best focus. With an offset of exactly 0, three times Up
      // gives 3 * step and nothing else.
      ASSERT_EQ(best.R0, best.R);  // neither neighbour is better: the offset is 0
      double step = R < 2000 ? 0.001 : 0.002;
      ASSERT_FALSE(run_with_keys("Up Up Up Enter", [&] { screen(t, t, t); }));
      Framebuffer shown = snapshot();
      Expected e = analysed(start, 3 * step);
      EXPECT_EQ(t.dzmax, e.t.dzmax);
      EXPECT_EQ(t.TEmax, e.t.TEmax);
      EXPECT_TRUE(shows(390, 402, g(3 * step, 4), Cyan));
      // The same screen as one drawing at that radius.
      TestRecord direct = start;
      // The plot functions draw from a surface already worked out, so this call has to come before
      // them.
      Calc_surface(direct, direct);
      // Without clearing, pixels left from the dialogue's screen would hide anything the direct
      // drawing lacks.
      cleardevice();
      (screen == Surface_analysis ? plot_surface : plot_transverse)(direct, direct, direct, R + 3 * step, e.D);
      int differ = 0;
      for (int y = 0; y < ScreenH; y++)
        for (int x = 0; x < ScreenW; x++)
          if (!Field.holds(x, y))
            differ += shown.px[y][x] != framebuffer().px[y][x];
      // Apart from the field the whole screen is compared, the prompt line included, so a redraw
      // may leave no trace of the curve that stood there before.
      EXPECT_EQ(differ, 0) << R;
    }
  }
}

// A decimal comma counts as a point: "12,5" is an offset of 12.5 mm, and the field shows it with
// the point.
TEST(OffsetDialogue, TypedTextIsReadAsANumber) {
  TestRecord start = mirror8(), t = start;
  ASSERT_FALSE(run_with_keys("\"12,5\" Enter", [&] { Surface_analysis(t, t, t); }));
  Expected e = analysed(start, 12.5);
  EXPECT_TRUE(shows(390, 402, "12.5", Cyan));
  EXPECT_EQ(t.dzmax, e.t.dzmax);
  EXPECT_EQ(t.WaveRating, e.t.WaveRating);
  EXPECT_TRUE(shows(232, 381, g(e.t.TEmax, 3), Green));
}

// Text typed but not entered, as the 3 before F2, is dropped on leaving and does not touch the
// results. C-F10 also ends the screen function, but the next screen is then the same one.
TEST(OffsetDialogue, LeavesWithEscOrAFunctionKeyWithoutRedrawing) {
  struct Case {
    const char* keys;
    ScreenId next;
  } cases[] = {{"Esc", ScreenId::Exit}, {"F6", ScreenId::Diffraction}, {"\"3\" F2", ScreenId::Setup},
               {"Left Right F8", ScreenId::Report}, {"C-F10", ScreenId::Surface}};
  for (const Case& c : cases) {
    TestRecord t = mirror8();
    ASSERT_FALSE(run_with_keys("", [&] { Surface_analysis(t, t, t); }));
    Framebuffer entry = snapshot();
    double dzmax = t.dzmax;
    ASSERT_TRUE(run_with_keys(c.keys, [&] { Surface_analysis(t, t, t); })) << c.keys;
    EXPECT_EQ(t.nav.next, c.next) << c.keys;
    EXPECT_EQ(t.dzmax, dzmax);
    EXPECT_EQ(changed_outside(entry, {Field}), 0) << c.keys;
  }
}

TEST(OffsetDialogue, EnteringAgainStartsAtBestFocus) {
  for (ScreenFn screen : Radial) {
    TestRecord t = mirror8();
    ASSERT_FALSE(run_with_keys("", [&] { screen(t, t, t); }));
    Framebuffer first = snapshot();
    // This leaves an entered offset of 12 and a further step in the field. Neither may be carried
    // into the next entry, which has to match the first one in every pixel.
    ASSERT_TRUE(run_with_keys("\"12\" Enter Up F4", [&] { screen(t, t, t); }));
    ASSERT_FALSE(run_with_keys("", [&] { screen(t, t, t); }));
    EXPECT_EQ(changed_outside(first, {}), 0);
  }
}

// A reference radius of zero or less is refused: the old offset stays, the
// plot is not redrawn, and the refusal stands until the next key.
TEST(OffsetDialogue, ZeroOrNegativeReferenceRadiusIsRefused) {
  // With R = 1500 the reference radii are 0, -500, -1500.001 and about -1e300. The last two come
  // through an arrow, so the check must follow a step as well as Enter. On -1e300 the step is lost
  // in rounding and the sum stays negative.
  const char* refused[] = {"\"-1500\" Enter", "\"-2000\" Enter", "\"-1500\" Down", "\"-1e300\" Up"};
  for (ScreenFn screen : Radial) {
    for (const char* keys : refused) {
      TestRecord t = perfect(1500);
      ASSERT_FALSE(run_with_keys("", [&] { screen(t, t, t); }));
      Framebuffer entry = snapshot();
      double dzmax = t.dzmax, WRMS = t.WRMS;
      ASSERT_FALSE(run_with_keys(keys, [&] { screen(t, t, t); }));
      EXPECT_TRUE(shows_message(mesloc, RadiusRefused, White)) << keys;
      // A pixel inside the message box but above its text, which starts 4 rows down, and so the
      // box's background colour.
      EXPECT_EQ(px(322 - 4 * int(std::strlen(RadiusRefused)) + 1, mesloc + 1), Red);
      EXPECT_TRUE(shows(390, 402, "0", Cyan)) << keys;
      EXPECT_EQ(changed_outside(entry, {Field, PromptLine}), 0) << keys;
      EXPECT_EQ(t.dzmax, dzmax);
      EXPECT_EQ(t.WRMS, WRMS);
      // The next key brings the prompt back.
      ASSERT_FALSE(run_with_keys(std::string(keys) + " Up", [&] { screen(t, t, t); }));
      EXPECT_TRUE(shows_message(mesloc, OffsetPrompt, Yellow)) << keys;
      EXPECT_TRUE(shows(390, 402, "0.001", Cyan)) << keys;
    }
  }
}

// A radius just above zero is drawn: the curve runs far off the plot area
// through the clipped line, and the screen still answers.
TEST(OffsetDialogue, TinyReferenceRadiusDrawsAndAnswers) {
  for (ScreenFn screen : Radial) {
    TestRecord t = perfect(1500);
    // The three radii are 1 mm, then 0.001 mm, as Up is applied to the typed -1500 before the
    // check, and then about 1e300 mm. Esc must still be answered after them, so no drawing may
    // hang on coordinates far outside the screen.
    ASSERT_TRUE(run_with_keys("\"-1499\" Enter \"-1500\" Up Enter \"1e300\" Enter Esc", [&] { screen(t, t, t); }));
    EXPECT_EQ(t.nav.next, ScreenId::Exit);
    EXPECT_TRUE(shows(50, 351, "Glass Remaining (mm^3)", White));
  }
}

}  // namespace

// The plot frame, the grid and the common setup summary and results panel.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "screens/plot.h"
#include "tests/support/harness.h"
#include "tests/support/records.h"

namespace {

// The window is 500 by 200 pixels for 100 by 0.0001 units, so one unit of x is 5 pixels, and y
// runs upward from row 312. The finished screen position is truncated, not the distance from the
// corner: x = -0.22 gives 93 - 1.1 = 91.9 and so column 91, where truncating the distance first
// would give 92. In the same way 0.9 pixel up gives 311.1, row 311.
TEST(Scale, CornersAndTruncation) {
  TestRecord t;
  Screen(t, 93, 112, 593, 312);
  Plot_scale(t, 0, 0, 100, 0.0001);
  struct Case {
    double x, y;
    int i, j;
  } cases[] = {
      {0, 0, 93, 312},               // bottom-left
      {100, 0.0001, 593, 112},       // top-right
      {0.18, 0, 93, 312},            // 0.9 pixel right still on the first column
      {0.22, 0.00000045, 94, 311},   // 1.1 across, 0.9 up: truncation, not rounding
      {-0.22, -0.0000001, 91, 312},  // left of and below the window: outside the area
      {50, 0.00005, 343, 212},
  };
  for (const Case& c : cases) {
    ivect p = Scale(t, c.x, c.y);
    EXPECT_EQ(p.i, c.i) << c.x;
    EXPECT_EQ(p.j, c.j) << c.y;
  }
}

// One unit is one pixel here, so i is x and j is 200 - y. The extreme inputs matter because
// converting a double that is out of int range, or NaN, is undefined in C++. Scale must therefore
// clamp to INT_MAX or INT_MIN and turn NaN into 0 itself.
TEST(Scale, TruncatesTowardZeroAndSaturates) {
  TestRecord t;
  Screen(t, 0, 0, 500, 200);
  Plot_scale(t, 0, 0, 500, 200);
  EXPECT_EQ(Scale(t, -0.9, 200.9).i, 0);   // -0.9 toward zero, not down to -1
  EXPECT_EQ(Scale(t, -0.9, 200.9).j, 0);
  EXPECT_EQ(Scale(t, -1.5, 0).i, -1);
  // A y of -1e300 lies far below the window, and rows grow downward, so j goes to INT_MAX and not
  // to INT_MIN.
  EXPECT_EQ(Scale(t, 1e300, -1e300).i, INT_MAX);
  EXPECT_EQ(Scale(t, 1e300, -1e300).j, INT_MAX);
  EXPECT_EQ(Scale(t, -1e300, 0).i, INT_MIN);
  EXPECT_EQ(Scale(t, NAN, NAN).i, 0);
}

TEST(Border, BlueAreaWithCyanGrid) {
  TestRecord t = started_record();
  Screen(t, 93, 112, 593, 312);
  Border(t);
  for (int n = 0; n <= 10; n++) {
    // Both ends belong to a line, hence 312 - 112 + 1 = 201 pixels down and 593 - 93 + 1 = 501
    // across.
    EXPECT_EQ(count_colour(93 + 50 * n, 112, 93 + 50 * n, 312, Cyan), 201) << "column " << n;
    EXPECT_EQ(count_colour(93, 112 + 20 * n, 593, 112 + 20 * n, Cyan), 501) << "row " << n;
  }
  // Between the lines the area is blue: 10 x 10 cells of 49 x 19.
  EXPECT_EQ(count_colour(93, 112, 593, 312, Blue), 100 * 49 * 19);
  // The rectangle is one pixel larger on each side. Its outer ring, two rows of 503 and two
  // columns of 201, must hold all the black there is: the border paints nothing beyond the window
  // and leaves no hole within it.
  EXPECT_EQ(count_colour(92, 111, 594, 313, Black), 2 * 503 + 2 * 201);
}

TEST(Border, GridOfAnUnevenArea) {
  TestRecord t = started_record();
  Screen(t, 10, 20, 33, 47);  // 23 x 27: lines at 10 + 23n/10 and 20 + 27n/10, truncated
  Border(t);
  // For n = 3 the column is 10 + 69/10 = 16.9, drawn at 16, and the row is 20 + 81/10 = 28.1,
  // drawn at 28. Truncating each line by itself keeps the last one exactly on the edge, which
  // adding up a rounded step would not.
  const int cols[] = {10, 12, 14, 16, 19, 21, 23, 26, 28, 30, 33};
  const int rows[] = {20, 22, 25, 28, 30, 33, 36, 38, 41, 44, 47};
  for (int c : cols) EXPECT_EQ(count_colour(c, 20, c, 47, Cyan), 28) << c;
  for (int r : rows) EXPECT_EQ(count_colour(10, r, 33, r, Cyan), 24) << r;
  // The first cell is a single pixel, between columns 10 and 12 and rows 20 and 22, and it still
  // has to be blue.
  EXPECT_EQ(px(11, 21), Blue);
}

// Results of a drawing, and what the panel shows for them.
struct PanelCase {
  // The numbers go in, vol as an argument of plot_common and the rest through the record. The
  // strings are the texts expected in the green result fields.
  double vol, EER, WaveRating, Strehl, TEmax, WRMS;
  const char *glass, *eer, *pv, *strehl, *te, *wrms;
};

// Glass has four significant digits and the other results three. Glass below 0.001, negative
// values included, reads "0". The P-V text is one over half of WaveRating, so 8 gives "1/4". The
// RMS text is one over 1/WRMS, so 0.0990 gives "1/10.1", and a WRMS below 0.001 stops at
// "1/1e+03", which also keeps a WRMS of 0 from being divided by.
TEST(ResultsPanel, TextsAndBoxes) {
  const PanelCase cases[] = {
      {1.00812, 0.671, 6.17, 0.674, 4.937, 0.0990, "1.008", "0.671", "1/3.08", "0.674", "4.94", "1/10.1"},
      {0.0009, 1, 1000, 1, 0, 0, "0", "1", "1/500", "1", "0", "1/1e+03"},  // perfect
      {-2.5, 0.95234, 8, 0.99999, 123.456, 0.0005, "0", "0.952", "1/4", "1", "123", "1/1e+03"},
      {0.001, 0.5, 2, 0.25, 0.5, 0.001, "0.001", "0.5", "1/1", "0.25", "0.5", "1/1e+03"},
      {12345.6, 0.1, 0.2, 0.001234, 1e-7, 2, "1.235e+04", "0.1", "1/0.1", "0.00123", "1e-07", "1/0.5"},
  };
  for (const PanelCase& c : cases) {
    TestRecord t = started_record();
    t.EER = c.EER;
    t.WaveRating = c.WaveRating;
    t.Strehl = c.Strehl;
    t.TEmax = c.TEmax;
    t.WRMS = c.WRMS;
    plot_common(t, t, t, 3, 82, 4, c.vol, 2, 0);
    SCOPED_TRACE(c.glass);
    // The panel's corners are (40, 346) and (600, 393): a white line there, dark gray one pixel
    // inside and black one pixel outside.
    EXPECT_EQ(px(40, 346), White);
    EXPECT_EQ(px(600, 393), White);
    EXPECT_EQ(px(41, 392), DarkGray);
    EXPECT_EQ(px(599, 347), DarkGray);
    EXPECT_EQ(px(39, 346), Black);
    EXPECT_TRUE(shows(50, 351, "Glass Remaining (mm^3)", White));
    EXPECT_TRUE(shows(320, 351, "Encircled Energy Ratio", White));
    EXPECT_TRUE(shows(50, 366, "   P-V Wavefront Error", White));
    EXPECT_TRUE(shows(320, 366, "          Strehl Ratio", White));
    EXPECT_TRUE(shows(50, 381, "      Transverse Error", White));
    EXPECT_TRUE(shows(320, 381, "    Weighted RMS Error", White));
    EXPECT_TRUE(shows(232, 351, c.glass, Green));
    EXPECT_TRUE(shows(504, 351, c.eer, Green));
    EXPECT_TRUE(shows(232, 366, c.pv, Green));
    EXPECT_TRUE(shows(504, 366, c.strehl, Green));
    EXPECT_TRUE(shows(232, 381, c.te, Green));
    EXPECT_TRUE(shows(504, 381, c.wrms, Green));
    // Each result box is 8 * 7 + 8 wide: a text that fits stays inside it,
    // a longer one runs past its edge.
    if (std::strlen(c.glass) <= 7) {
      // All the green in the panel's rows must lie in the two columns of boxes. "1.235e+04" is 72
      // pixels wide from column 232 and passes the edge at 292, so that case is left out.
      EXPECT_EQ(count_colour(228, 347, 292, 391, Green) + count_colour(500, 347, 564, 391, Green),
                count_colour(0, 340, 639, 395, Green));
    }
    EXPECT_TRUE(shows(220, 402, "Offset from RoC (mm)", White));
    EXPECT_EQ(count_colour(0, 400, 219, 412, White), 0);  // no obstruction caption
  }
}

// The last argument switches the obstruction caption on. Its 23 characters from column 50 reach
// column 233, which would run into the offset caption at 220, so that one moves to 345.
TEST(ResultsPanel, ObstructionCaptionMovesTheOffsetCaption) {
  TestRecord t = started_record();
  plot_common(t, t, t, 3, 82, 4, 0, 2, 1);
  EXPECT_TRUE(shows(345, 402, "Offset from RoC (mm)", White));
  EXPECT_TRUE(shows(50, 402, "Central Obstruction (%)", White));
}

// The labels are padded to 19 characters, which lines up their right ends before the values at
// column 374. The radius shows five significant digits, 1234.5678 as "1234.6".
TEST(SetupSummary, LabelsAndValues) {
  struct Case {
    int Unit, Moving;
    const char *units, *source;
  } cases[] = {{1, 0, "Inches", "Fixed"}, {0, 1, "Millimeters", "Moving"}};
  for (const Case& c : cases) {
    TestRecord t = mirror8();
    t.Unit = c.Unit;
    t.Moving = c.Moving;
    t.Nmask = 12;
    t.RoC = 1234.5678;
    t.Diam = 8;
    t.Def = -1.2;
    plot_common(t, t, t, 3, 82, 4, 0, 2, 0);
    EXPECT_TRUE(shows(210, 28, "    Number of zones", White));
    EXPECT_TRUE(shows(210, 40, "  Measurement units", White));
    EXPECT_TRUE(shows(210, 52, "       Light Source", White));
    EXPECT_TRUE(shows(210, 64, "Radius of curvature", White));
    EXPECT_TRUE(shows(210, 76, "           Diameter", White));
    EXPECT_TRUE(shows(210, 88, "Desired Deformation", White));
    EXPECT_TRUE(shows(374, 28, "12", Cyan));
    EXPECT_TRUE(shows(374, 40, c.units, Cyan));
    EXPECT_TRUE(shows(374, 52, c.source, Cyan));
    EXPECT_TRUE(shows(374, 64, "1234.6", Cyan));
    EXPECT_TRUE(shows(374, 76, "8", Cyan));
    EXPECT_TRUE(shows(374, 88, "-1.2", Cyan));
  }
}

// The radial frame: grid, labels in per cent, caption, zone bars and ticks.
TEST(PlotFrame, RadialFrameWithZoneMarks) {
  TestRecord t = mirror8();
  // No analysis runs in this test, so the effective radii are set by hand. They are in
  // millimetres, while the mirror's mask is in inches.
  t.X[1] = 0.8 * 25.4;
  t.X[2] = 2.2 * 25.4;
  t.X[3] = 3.4 * 25.4;
  Plot_scale(t, 0, 0, 4 * 25.4, 1);
  plot_common(t, t, t, 3, 82, 4, 0, 1, 0);
  // The test never calls Screen: plot_common sets the window itself, while the scale has to be set
  // before it by the caller.
  EXPECT_EQ(t.Scrn1.i, 93);
  EXPECT_EQ(t.Scrn1.j, 112);
  EXPECT_EQ(t.Scrn2.i, 593);
  EXPECT_EQ(t.Scrn2.j, 312);
  EXPECT_EQ(px(93, 112), Cyan);
  EXPECT_EQ(px(94, 113), Blue);
  // A two-digit label is 16 pixels wide, so starting it at 85 + 50n centres it on the grid line at
  // 93 + 50n.
  for (int n = 1; n <= 10; n++)
    EXPECT_TRUE(shows(85 + 50 * n, 317, std::to_string(10 * n), White)) << n;
  EXPECT_TRUE(shows(223, 330, "Radial distance (percent)", White));
  // Bars from inner to outer radius in light magenta (odd zones) and magenta.
  auto col = [](double inches) { return 93 + static_cast<int>(inches * 25.4 * 500 / (4 * 25.4)); };
  const double edges[4] = {0, 1.6, 2.8, 4.0};
  for (int z = 1; z <= 3; z++) {
    int colour = z % 2 ? 13 : 5;
    // The effective radii chosen above lie in the middle of their zones, so the yellow tick covers
    // the bar there. Zone 1 runs from about column 93 to 293 with its tick near 193, and the probe
    // at 196 finds the bar's own colour.
    int mid = (col(edges[z - 1]) + col(edges[z])) / 2 + 3;
    for (int y = 105; y <= 109; y++) EXPECT_EQ(px(mid, y), colour) << z;
    EXPECT_EQ(px(mid, 104), Black);
    EXPECT_EQ(px(mid, 110), Black);
  }
  EXPECT_EQ(px(col(4.0), 107), LightMagenta);
  EXPECT_EQ(px(col(4.0) + 1, 107), Black);
  // Yellow ticks at the effective radii, over the bars.
  const double eff[4] = {0, 0.8, 2.2, 3.4};
  for (int z = 1; z <= 3; z++) {
    EXPECT_EQ(count_colour(col(eff[z]), 105, col(eff[z]), 109, Yellow), 5) << z;
    EXPECT_EQ(px(col(eff[z]), 104), Black);
  }
  // Three ticks of five rows make 15, so no other yellow stands in the band above the plot.
  EXPECT_EQ(count_colour(0, 100, 639, 111, Yellow), 15);
}

// With Mtype2 at 0 the mask holds effective radii and has no zone edges, so there is nothing to
// draw a bar between.
TEST(PlotFrame, EffectiveRadiusMaskShowsOnlyTicks) {
  TestRecord t = mirror8();
  t.Mtype2 = 0;
  t.X[1] = 20;
  t.X[2] = 50;
  t.X[3] = 80;
  Plot_scale(t, 0, 0, 101.6, 1);
  plot_common(t, t, t, 3, 82, 4, 0, 1, 0);
  EXPECT_EQ(count_colour(0, 100, 639, 111, Magenta) + count_colour(0, 100, 639, 111, LightMagenta), 0);
  EXPECT_EQ(count_colour(0, 100, 639, 111, Yellow), 15);
}

// The band of 640 by 12 pixels above the plot must be made up of black, white and cyan alone,
// which rules out zone bars in either magenta as well as ticks. The labels count 1 to 10 instead
// of per cent.
TEST(PlotFrame, AngularFrameHasNoZoneMarks) {
  TestRecord t = mirror8();
  t.X[1] = 20;
  Plot_scale(t, 0, -5, 1e-5, 0);
  plot_common(t, t, t, 3, 82, 4, 0, 0, 1);
  EXPECT_EQ(count_colour(0, 100, 639, 111, Black), 640 * 12 - count_colour(0, 100, 639, 111, White) -
                                                   count_colour(0, 100, 639, 111, Cyan));
  EXPECT_EQ(count_colour(0, 100, 639, 111, Yellow), 0);
  for (int n = 1; n <= 10; n++) EXPECT_TRUE(shows(85 + 50 * n, 317, std::to_string(n), White)) << n;
  EXPECT_TRUE(shows(183, 330, "Angle from spot center (times D/lambda)", White));
}

// Rows 100 to 340 lie between the setup summary and the results panel. With 2 as the last argument
// but one they stay free of the plot colours, for the caller's own drawing.
TEST(PlotFrame, NoPlotAreaForTheStarImages) {
  TestRecord t = mirror8();
  plot_common(t, t, t, 3, 82, 4, 0, 2, 1);
  EXPECT_EQ(count_colour(0, 100, 639, 340, Blue), 0);
  EXPECT_EQ(count_colour(0, 100, 639, 340, Cyan), 0);
  EXPECT_EQ(count_colour(0, 100, 639, 340, White), 0);
  EXPECT_EQ(count_colour(0, 100, 639, 340, Yellow), 0);
}

// Whatever justification the caller left, the panel's texts stand left-top.
TEST(PlotFrame, TextsLeftTopWhateverTheCallerLeft) {
  TestRecord t = mirror8();
  // In the graphics library's numbering this is right and bottom. The panel must set left (0) and
  // top (2) before its first text, and it leaves them set instead of restoring the caller's
  // choice.
  settextjustify(2, 0);
  plot_common(t, t, t, 3, 82, 4, 0, 2, 0);
  EXPECT_TRUE(shows(210, 28, "    Number of zones", White));
  EXPECT_TRUE(shows(50, 351, "Glass Remaining (mm^3)", White));
  EXPECT_EQ(graph_state().justify_h, 0);
  EXPECT_EQ(graph_state().justify_v, 2);
}

}  // namespace

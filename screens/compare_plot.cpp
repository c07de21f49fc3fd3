/*
 * Draws two graphs of a list of tests: their error curves laid over one another, and their
 * weighted RMS error and Strehl ratio as progress from first to last. Both clear the screen
 * through frame, so it comes before any other drawing, and both stop there when the list is empty.
 * Data reach pixels through the scale held in the ScreenState, which Plot_scale must set before
 * Scale is called.
 */
#include "screens/compare_plot.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics.h"
#include "screens/layout.h"
#include "screens/plot.h"
#include "screens/plots.h"
#include "ui/box.h"
#include "ui/numtext.h"

namespace {

constexpr int u = LayoutU, v = LayoutV;

// Colours that stand apart on the blue plot area, its cyan grid and each
// other, the most different first: each of contrast 3 or more against the
// blue (the least for a line to be seen), none a grid's cyan.
constexpr int CurveColour[MaxCurves] = {White,        LightRed,  LightGreen, Yellow,
                                        LightMagenta, LightCyan, Green,      LightGray};

constexpr int WrmsColour = Yellow, StrehlColour = LightGreen;

void frame(const char* title, const char* name) {
  cleardevice();
  setcolor(White);
  rectangle(10, 10, 630, 420);
  rectangle(12, 12, 628, 418);
  NamedTitle(title, name, TitleLine);
}

// Legend entry k of the two columns of six rows above the plot.
void legend_entry(int k, int colour, const std::string& text) {
  // Entries fill the left column first: k = 7 lands at x = 324, y = 42.
  int x = 24 + 300 * (k / 6), y = 30 + 12 * (k % 6);
  setcolor(colour);
  line(x, y + 3, x + 18, y + 3);
  line(x, y + 4, x + 18, y + 4);
  setcolor(White);
  outtextxy(x + 26, y, text.c_str());
}

void curve(const ScreenState& s, const ComparedTest& c, double ymax, int colour) {
  setcolor(colour);
  ivect I0 = Scale(s, c.Xpoint[0], c.dz[0]);
  for (int i = 1; i <= Npoint; i++) {
    ivect I1 = Scale(s, c.Xpoint[i], c.dz[i]);
    // A segment with either end above ymax is left out, but I0 still moves on, so the curve
    // resumes after the gap.
    if (c.dz[i] <= ymax && c.dz[i - 1] <= ymax) line(I0.i, I0.j, I1.i, I1.j);
    I0 = I1;
  }
}

// A small square on each point of a progress curve.
void marked_line(const std::vector<ivect>& points, int colour) {
  setcolor(colour);
  for (std::size_t k = 0; k < points.size(); k++) {
    if (k > 0) line(points[k - 1].i, points[k - 1].j, points[k].i, points[k].j);
    rectangle(points[k].i - 2, points[k].j - 2, points[k].i + 2, points[k].j + 2);
  }
}

}  // namespace

std::string WaveFraction(double waves) {
  // An error of 0.05 waves gives 1/20; zero, negative or tiny errors are held at 1/1000, which
  // also avoids dividing by zero.
  double w = waves > 0 ? 1 / waves : 1000;
  if (w > 1000) w = 1000;
  char N[32], S[40];
  gcvt_text(w, 3, N, sizeof N);
  std::snprintf(S, sizeof S, "1/%s", N);
  return S;
}

void plot_comparison(ScreenState& s, const std::vector<ComparedTest>& tests, const char* title,
                     const char* name) {
  // The cap keeps k inside CurveColour; tests past MaxCurves are neither drawn nor counted in the
  // scale.
  std::size_t n = std::min<std::size_t>(tests.size(), MaxCurves);
  frame(title, name);
  if (n == 0) return;
  double dzmax = 9.9e-05;  // the least window of F4
  for (std::size_t k = 0; k < n; k++)
    for (double e : tests[k].dz) dzmax = std::max(dzmax, e);
  double ymax = surface_window(dzmax);
  vertical_labels(0, ymax * 100);
  // The first test's radius sets the horizontal scale for every curve.
  Plot_scale(s, 0, 0, tests[0].D / 2, ymax);
  settextjustify(LeftText, TopText);
  radial_frame(s, u, v, 1);
  vertical_caption(u + 35, v + 35, "Surface Error (microns)");
  for (std::size_t k = 0; k < n; k++) {
    int colour = CurveColour[k];
    char shown[11];
    ShortName(tests[k].name.c_str(), 10, shown, sizeof shown);
    char text[80];
    std::snprintf(text, sizeof text, "%-10s %s %s", shown, tests[k].date.c_str(),
                  WaveFraction(tests[k].wrms).c_str());
    legend_entry(static_cast<int>(k), colour, text);
    curve(s, tests[k], ymax, colour);
  }
}

void plot_progress(ScreenState& s, const std::vector<ComparedTest>& tests, const char* title,
                   const char* name) {
  frame(title, name);
  if (tests.empty()) return;
  double wmax = 0;
  for (const ComparedTest& c : tests) wmax = std::max(wmax, c.wrms);
  // The floor of 1e-3 keeps the scale from collapsing when all errors are zero.
  double ymax = surface_window(std::max(wmax, 1e-3));
  vertical_labels(0, ymax / 10);
  settextjustify(LeftText, TopText);
  Screen(s, u + 90, v + 30, u + 590, v + 230);
  Border(s);

  // Strehl ratio on the right, 0 to 1.
  setcolor(White);
  char S[16];
  for (int i = 0; i <= 10; i++) {
    gcvt_text(i / 10.0, 3, S, sizeof S);
    // The plot is 200 pixels high, so a tenth is 20; starting 4 above its base at v + 230 centres
    // the 8-pixel text on its level.
    outtextxy(u + 596, v + 226 - 20 * i, S);
  }
  double first = tests.front().time, last = tests.back().time;
  bool spread = last > first;
  // Places test k across the plot from 0 to 1 by time, which expects the tests oldest first.
  // Without a time span they are spaced evenly, three at 0, 0.5 and 1, and a lone test sits at
  // 0.5.
  auto x_of = [&](std::size_t k) {
    if (!spread) return tests.size() > 1 ? static_cast<double>(k) / (tests.size() - 1) : 0.5;
    return (tests[k].time - first) / (last - first);
  };
  std::vector<ivect> wrms, strehl;
  for (std::size_t k = 0; k < tests.size(); k++) {
    // The two curves share s but not a vertical scale, so each is set again before its point is
    // converted; the pixels are kept and drawn after the loop.
    Plot_scale(s, 0, 0, 1, ymax);
    wrms.push_back(Scale(s, x_of(k), std::min(tests[k].wrms, ymax)));
    Plot_scale(s, 0, 0, 1, 1);
    strehl.push_back(Scale(s, x_of(k), std::clamp(tests[k].strehl, 0.0, 1.0)));
  }
  marked_line(wrms, WrmsColour);
  marked_line(strehl, StrehlColour);

  setcolor(White);
  outtextxy(u + 90, v + 236, tests.front().date.c_str());
  // Right justification ends the last date at the plot's right edge; left is restored for the
  // legend text.
  settextjustify(RightText, TopText);
  outtextxy(u + 590, v + 236, tests.back().date.c_str());
  settextjustify(LeftText, TopText);
  legend_entry(0, WrmsColour, "Weighted RMS error (waves, left scale)");
  legend_entry(1, StrehlColour, "Strehl ratio (right scale)");
  vertical_caption(u + 35, v + 35, "Weighted RMS Error (waves)");
}

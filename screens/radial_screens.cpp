// F4, the surface error, and F5, the transverse error: one curve over the
// radius of the mirror with the common frame and results panel.
#include <cmath>

#include "analysis/diffraction.h"
#include "analysis/metrics.h"
#include "core/trunc.h"
#include "platform/graphics.h"
#include "screens/analysis_screens.h"
#include "screens/focus.h"
#include "screens/layout.h"
#include "screens/plot.h"
#include "screens/plots.h"
#include "ui/box.h"

namespace {

constexpr int u = LayoutU, v = LayoutV, v1 = LayoutV1;

// Raises ymax to the smallest of 0.2, 0.5 or 1 times itself that holds value.
double nice_window(double ymax, double value) {
  double ratio = value / ymax;
  if (ratio <= 0.2) return 0.2 * ymax;
  if (ratio <= 0.5) return 0.5 * ymax;
  return ymax;
}

}  // namespace

double surface_window(double dzmax) {
  return nice_window(std::pow(10.0, trunc_int(std::log10(dzmax))), dzmax);
}

double transverse_window(double Tmax_abs) {
  double ymax = 1;
  if (Tmax_abs > 1) ymax = std::pow(10.0, trunc_int(std::log10(Tmax_abs))) * 10;
  return nice_window(ymax, Tmax_abs);
}

namespace {

// The metrics at R0 in the results panel and the vertical caption, which
// F4 and F5 draw alike once their window is set.
void results_and_caption(const TestDescription& d, Reduction& r, ScreenState& s, double R0,
                         double D, double vol, const char* caption) {
  Calc_WRMS(d, r, R0);
  StrehlEER(r, D, 0);
  plot_common(d, r, s, u, v, v1, vol, 1, 0);
  vertical_caption(u + 35, v + 35, caption);
}

// The curve y over the profile radii in white, then the menu and the
// prompt.  With `clip`, a segment with an end above `top` is left out; its
// point still starts the next segment.
void curve_and_prompt(const Reduction& r, const ScreenState& s, const double* y, bool clip,
                      double top) {
  setcolor(White);
  ivect I0 = Scale(s, r.Xpoint[0], y[0]);
  for (int i = 1; i <= Npoint; i++) {
    ivect I1 = Scale(s, r.Xpoint[i], y[i]);
    if (!clip || (y[i] <= top && y[i - 1] <= top)) line(I0.i, I0.j, I1.i, I1.j);
    I0 = I1;
  }
  Menu();
  Message(PromptStyle, OffsetPrompt, mesloc, 1);
}

}  // namespace

void plot_surface(const TestDescription& d, Reduction& r, ScreenState& s, double R0, double D) {
  double vol = Volume(d, r, R0);
  cleardevice();
  frame_and_title(s, " <F4> Surface Error Analysis -- ");
  double ymax = surface_window(r.dzmax);
  double division = ymax * 100;
  vertical_labels(0, division);
  Plot_scale(s, 0, 0, D / 2, ymax);
  results_and_caption(d, r, s, R0, D, vol, "Surface Error (microns)");
  curve_and_prompt(r, s, r.dz, true, ymax);
}

void plot_transverse(const TestDescription& d, Reduction& r, ScreenState& s, double R0, double D) {
  double vol = Volume(d, r, R0);
  cleardevice();
  frame_and_title(s, " <F5> Transverse Error Analysis -- ");
  double Tmin = r.TE[1], Tmax = r.TE[1];
  for (int i = 1; i <= Npoint; i++) {
    if (r.TE[i] < Tmin) Tmin = r.TE[i];
    if (r.TE[i] > Tmax) Tmax = r.TE[i];
  }
  double Tmax_abs = std::fabs(Tmax);
  if (std::fabs(Tmin) > Tmax_abs) Tmax_abs = std::fabs(Tmin);
  double ymax = transverse_window(Tmax_abs);
  double division = ymax * 2 / 10;
  vertical_labels(-5, division);
  Plot_scale(s, 0, -ymax, D / 2, ymax);
  results_and_caption(d, r, s, R0, D, vol, "Normalized Transverse Error");
  curve_and_prompt(r, s, r.TE, false, ymax);
}

void Surface_analysis(const TestDescription& d, Reduction& r, ScreenState& s) {
  offset_screen(d, r, s, ScreenId::Surface, plot_surface);
}

void Transverse_analysis(const TestDescription& d, Reduction& r, ScreenState& s) {
  offset_screen(d, r, s, ScreenId::Transverse, plot_transverse);
}

// F6, the diffraction profile, and F7, the simulated star images, of the
// ideal mirror and of the actual one with its central obstruction.
#include <cmath>

#include "analysis/diffraction.h"
#include "analysis/metrics.h"
#include "platform/graphics.h"
#include "screens/analysis_screens.h"
#include "screens/focus.h"
#include "screens/layout.h"
#include "screens/plot.h"
#include "screens/plots.h"
#include "screens/spot_rings.h"
#include "ui/box.h"

namespace {

constexpr int u = LayoutU, v = LayoutV, v1 = LayoutV1;

// log10 of the intensities, joined point by point; at or below 1e-5 the
// curve lies on the bottom of the window, -5.
void intensity_curve(const ScreenState& s, const double* alfa, const double* I, int colour) {
  setcolor(colour);
  ivect I0{};
  for (int k = 0; k <= Npoint; k++) {
    double It0 = I[k] > 0.00001 ? std::log10(I[k]) : -5;
    ivect I1 = Scale(s, alfa[k], It0);
    if (k > 0) line(I0.i, I0.j, I1.i, I1.j);
    I0 = I1;
  }
}

void legend() {
  setfillstyle(SolidFill, Blue);
  bar(u + 500, v + 35, u + 580, v + 64);
  setcolor(LightBlue);
  rectangle(u + 500, v + 35, u + 580, v + 64);
  setcolor(LightMagenta);
  outtextxy(u + 530, v + 40, "Ideal");
  line(509, 125, 528, 125);
  setcolor(Yellow);
  outtextxy(533, 134, "Actual");
  line(509, 137, 528, 137);
}

}  // namespace

void plot_spot(const TestDescription& d, Reduction& r, ScreenState& s, double R0, double D,
               double cob) {
  double vol = Volume(d, r, R0);
  cleardevice();
  frame_and_title(s, " <F6> Spot Diffraction Analysis -- ");
  double alfa[105], Inten[105], Inten1[105];
  Calc_intensity(r, D, cob, Npoint, alfa, Inten, Inten1);
  vertical_labels(-10, 0.5);
  Plot_scale(s, 0, -5, alfa[Npoint], 0);
  Calc_WRMS(d, r, R0);
  StrehlEER(r, D, cob);
  plot_common(d, r, s, u, v, v1, vol, 0, 1);
  vertical_caption(u + 35, v + 85, "Log10(Intensity)");
  intensity_curve(s, alfa, Inten, LightMagenta);
  intensity_curve(s, alfa, Inten1, Yellow);
  legend();
  Menu();
}

// The ideal picture around (195, 220), the actual one around (445, 220),
// each ring from a random start angle.
void spot_vis(const TestDescription& d, Reduction& r, ScreenState& s, double R0, double D,
              double cob) {
  frame_and_title(s, " <F7> Spot Visualization -- ");
  double vol = Volume(d, r, R0);
  double alfa[205], Inten[205], Inten1[205];
  Calc_intensity(r, D, cob, 100, alfa, Inten, Inten1);
  double ideal[105], actual[105];
  ring_levels(Inten, ideal);
  ring_levels(Inten1, actual);
  // The start angles in the order the pictures were always drawn in, the
  // ideal's rings first; the two pictures share no pixel, so that their
  // rings are drawn from the middle out, the ideal's and the actual's
  // together.
  double phistart[2][101];
  for (int zzz = 0; zzz <= 1; zzz++)
    for (int k = 1; k <= 100; k++) phistart[zzz][k] = (s.stars.next() % 1000) / 1000.0 * 2 * pi;
  StarRing rings[200];
  for (int k = 1; k <= 100; k++) {
    rings[2 * k - 2] = {k, ideal[k], 195, 220, phistart[0][k]};
    rings[2 * k - 1] = {k, actual[k], 445, 220, phistart[1][k]};
  }
  spot_rings(rings, 200);
  setcolor(LightMagenta);
  outtextxy(175, 325, "Ideal");
  setcolor(Yellow);
  outtextxy(421, 325, "Actual");
  Calc_WRMS(d, r, R0);
  StrehlEER(r, D, cob);
  plot_common(d, r, s, u, v, v1, vol, 2, 1);
  Menu();
}

void Spot_analysis(const TestDescription& d, Reduction& r, ScreenState& s) {
  obstruction_screen(d, r, s, ScreenId::Diffraction, plot_spot);
}

void Spot_v(const TestDescription& d, Reduction& r, ScreenState& s) {
  obstruction_screen(d, r, s, ScreenId::Stars, spot_vis);
}

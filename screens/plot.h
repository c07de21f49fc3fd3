// The plot frame and the results panel of the analysis screens.
#pragma once

#include "core/record.h"

// The plot area (Scrn1, Scrn2) and the data window mapped onto it.
void Screen(ScreenState& s, int X1, int Y1, int X2, int Y2);
void Plot_scale(ScreenState& s, double Xmin, double Ymin, double Xmax, double Ymax);
ivect Scale(const ScreenState& s, double x, double y);
void Border(const ScreenState& s);
// The plot area of a radial plot at layout origin (u, v) with its grid, and
// the horizontal axis in per cent of the radius (MM != 0) or in multiples of
// lambda/D (MM = 0).
void radial_frame(ScreenState& s, int u, int v, int MM);
// The frame of the plot (none for MM 2, with the zone marks of the test d
// for MM 1), the setup summary and the results panel of the reduction r.
void plot_common(const TestDescription& d, const Reduction& r, ScreenState& s, int u, int v,
                 int v1, double vol, int MM, int CO);

// The plot frame and the results panel of the analysis screens.
#pragma once

#include "core/record.h"

void Screen(TestRecord& t, int X1, int Y1, int X2, int Y2);
void Plot_scale(TestRecord& t, double Xmin, double Ymin, double Xmax, double Ymax);
ivect Scale(const TestRecord& t, double x, double y);
void Border(const TestRecord& t);
// The plot area of a radial plot at layout origin (u, v) with its grid, and
// the horizontal axis in per cent of the radius (MM != 0) or in multiples of
// lambda/D (MM = 0).
void radial_frame(TestRecord& t, int u, int v, int MM);
void plot_common(TestRecord& t, int u, int v, int v1, double vol, int MM, int CO);

// The plot frame and the results panel of the analysis screens.
#pragma once

#include "core/record.h"

void Screen(TestRecord& t, int X1, int Y1, int X2, int Y2);
void Plot_scale(TestRecord& t, double Xmin, double Ymin, double Xmax, double Ymax);
ivect Scale(const TestRecord& t, double x, double y);
void Border(const TestRecord& t);
void plot_common(TestRecord& t, int u, int v, int v1, double vol, int MM, int CO);

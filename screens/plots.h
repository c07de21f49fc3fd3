// One drawing of each analysis screen for one reference radius, and the
// vertical windows of the two radial plots.
#pragma once

#include "core/record.h"

// F4: the surface error at reference radius R0 (mm) of a mirror of diameter
// D (mm), with the results panel and the offset prompt.
void plot_surface(const TestDescription& d, Reduction& r, ScreenState& s, double R0, double D);

// F5: the normalised transverse error, drawn like plot_surface.
void plot_transverse(const TestDescription& d, Reduction& r, ScreenState& s, double R0, double D);

// F6: the ideal and the actual diffraction profile with obstruction cob (%).
// Leaves the fields and the prompt line to the screen's dialogue.
void plot_spot(const TestDescription& d, Reduction& r, ScreenState& s, double R0, double D,
               double cob);

// F7: the simulated ideal and actual star images, each ring from a start
// angle that s.stars draws.  Never clears the screen: a redraw paints over
// the previous pictures.
void spot_vis(const TestDescription& d, Reduction& r, ScreenState& s, double R0, double D,
              double cob);

// Top of the F4 window (mm) for a peak-to-valley surface error dzmax (mm):
// the power of ten at or above it, times the smallest of 0.2, 0.5, 1 that
// still holds it.
double surface_window(double dzmax);

// Half-height of the symmetric F5 window for the largest |TE|.
double transverse_window(double Tmax_abs);

// Pictures of several tests of one mirror: their surface error curves on
// the F4 frame and scale, and the progress of their figures over time.
#pragma once

#include <string>
#include <vector>

#include "core/record.h"

// One test as the pictures show it, reduced at its best focus.
struct ComparedTest {
  std::string name;    // as the legend shows it
  std::string date;    // "YYYY-mm-dd HH:MM"
  double time = 0;     // seconds, for the progress plot
  double wrms = 0;     // weighted RMS wavefront error, waves
  double strehl = 0;   // Strehl ratio
  double D = 0;        // diameter, mm
  double Xpoint[Npoint + 1] = {};  // profile radii, mm
  double dz[Npoint + 1] = {};      // surface error, mm
};

// An error of `waves` as the results panel shows it: "1/N" with N = 1/waves
// to 3 digits, at most 1000.
std::string WaveFraction(double waves);

// Curves one picture holds: one colour each, of the few that stand apart
// on the plot's blue.
constexpr int MaxCurves = 8;

// The surface error curves of up to MaxCurves tests (the first ones given)
// over the radius of the first, on the F4 grid with the window that holds
// the largest error, and a legend of name, date and weighted RMS error.
// The title is `title` followed by `name`.  Draws into the framebuffer from
// a cleared screen; `s` keeps the plot area.
void plot_comparison(ScreenState& s, const std::vector<ComparedTest>& tests, const char* title,
                     const char* name);

// The weighted RMS error (left scale, waves) and the Strehl ratio (right
// scale, 0 to 1) of the tests against their times, oldest on the left.
void plot_progress(ScreenState& s, const std::vector<ComparedTest>& tests, const char* title,
                   const char* name);

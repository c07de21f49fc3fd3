// Pieces that the analysis screens draw alike around the common frame.
#pragma once

#include "core/record.h"

// Layout origins of every analysis screen.
constexpr int LayoutU = 3, LayoutV = 82, LayoutV1 = 4;

// The row of a screen's own key lines, above the key menu.
constexpr int ScreenKeyLine = 432;

// The short name of a test's unit.
inline const char* UnitName(int unit) { return unit != 0 ? "in" : "mm"; }

// The double white frame and the title " <Fn> ... -- NAME " at row 4, NAME
// the test file in hand.
void frame_and_title(const ScreenState& s, const char* title);

// The labels of the vertical axis end at LabelRight; LabelFits characters
// fit between the axis caption and there.
constexpr int LabelRight = LayoutU + 85, LabelFits = 5;

// Draws label i (0..10) on the i-th horizontal grid line from the bottom,
// right and bottom justified, and `above` (unless empty) over the top one.
void place_vertical_labels(const char* const labels[11], const char* above);

// Eleven labels, right and bottom justified, on the horizontal grid lines
// from the bottom up: label i shows (i + first) * division with 3 digits.
// Labels that would run into the axis caption are shown in units of a power
// of ten instead, the power written above the top label ("x1e+03").
void vertical_labels(int first, double division);

// The vertical axis caption at (x, y), reading upward; leaves left and top
// justification and horizontal text.
void vertical_caption(int x, int y, const char* caption);

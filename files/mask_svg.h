// The Couder mask as SVG drawings for printing at true size, on pages of
// A4 or Letter paper.
#pragma once

#include <string>
#include <vector>

#include "analysis/mask_design.h"
#include "core/record.h"

enum class Paper { A4, Letter };

// The sheet's size, millimetres.
struct PaperSize {
  double width, height;
};
PaperSize SizeOf(Paper paper);

// The drawing of the mask of test t (the zones' radii in Mask[z][0..1],
// zones 1..Nmask) with the windows of `layout`, openings of half-height
// `opening`, as pages of `paper` with one drawing unit to one of the test's
// units (mm or in), so that they print at 1:1.  It holds the mirror's
// outline, the windows, each zone's number beside its windows, the mirror's
// data and the zones' radii, `rule` (how the zone count was chosen) and
// `date`.  One page when it fits within the sheet's margins; else tiles of
// the drawing, each page with the overlap it shares with its neighbours,
// alignment marks there and dashed lines to cut along, numbered in rows.
// Every page has a scale bar of 100 mm (4 in).
std::vector<std::string> MaskSvgPages(const TestDescription& t, const MaskLayout& layout,
                                      double opening, const std::string& rule,
                                      const std::string& date, Paper paper);

// The length of the scale bar in unit Unit (1 inches, 0 millimetres).
double ScaleBarLength(int Unit);

// The zone table of a reduced test: each zone's readings beside the reading
// a perfect surface of the desired conic would give.
#pragma once

#include <vector>

#include "analysis/reduce.h"
#include "analysis/surface.h"
#include "core/record.h"

struct ZoneRow {
  int zone = 0;
  double radius = 0;             // effective radius, test's unit
  double readings[MaxSets] = {};  // sets 1..sets, test's unit
  int sets = 0;
  double mean = 0;               // mean reading, test's unit
  double ideal = 0;              // the perfect surface's reading, test's unit; NaN where
                                 // the conic has no normal
  double difference = 0;         // mean - ideal
};

// The rows of zones 1..ZoneCount after ReduceTest gave `f`.  The perfect
// surface is the desired conic of the reference radius f.R0; its reading is
// where the normal of the zone meets the axis, on the scale of the test's
// readings: the fit of the readings places the centre of curvature of the
// radius of curvature at the fitted central reading, and the reference lies
// f.offset beyond it.  A fixed source doubles the travel.
std::vector<ZoneRow> ZoneTable(const TestDescription& d, const Reduction& r, const Figures& f);

// The perfect surface's reading at radius h_mm (mm), as ZoneTable gives it
// at the zones, in the test's unit; fit is FitReadings of the reduction.
double IdealReading(const TestDescription& d, const ReadingFit& fit, const Figures& f, double h_mm);

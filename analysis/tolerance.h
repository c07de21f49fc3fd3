// The readings within which a mirror meets a wavefront criterion, zone by
// zone (the Millies-Lacroix tolerance).
#pragma once

#include <vector>

#include "analysis/zone_table.h"
#include "core/record.h"

// The P-V wavefront error the classic tolerance stands for, waves.
constexpr double ClassicTolerancePV = 0.25;

struct ZoneTolerance {
  int zone = 0;
  double low = 0, high = 0;  // the band of mean readings, test's unit
  bool outside = false;      // the zone's mean reading lies outside it
};

// The band of each zone of the table `rows` (ZoneTable) about its ideal
// reading.  A zone's normals that meet the axis a distance dn from the
// perfect surface's send its light, at the focus R / 2, h dn / R from the
// image's centre; the tolerance holds that within the Airy disc's radius
// rho = 1.22 lambda (R / 2) / D, so dn <= R rho / h, on the readings'
// scale (twice that for a fixed source), for a P-V wavefront error of 1/4
// wave.  A criterion of pv_waves scales the band by pv_waves / (1/4).
std::vector<ZoneTolerance> ZoneTolerances(const TestDescription& d, const std::vector<ZoneRow>& rows,
                                          double pv_waves);

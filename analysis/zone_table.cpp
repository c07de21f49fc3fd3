/*
 * Sets each zone's readings and their reduced mean beside the ideal reading, taking one fit of the
 * readings for all rows.
 */
#include "analysis/zone_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/conic.h"
#include "analysis/mask.h"
#include "analysis/surface.h"

double IdealReading(const TestDescription& d, const ReadingFit& fit, const Figures& f, double h_mm) {
  double travel = d.Moving != 0 ? 1 : 2;
  // The sum is in mm: 0.5 mm with a fixed source, in a unit of 25.4 mm, reads 0.5 * 2 / 25.4 =
  // 0.039.
  return (fit.y0 + f.offset + NormalAberration(h_mm, d.Def, f.R0)) * travel / LengthMm(d, 1.0);
}

std::vector<ZoneRow> ZoneTable(const TestDescription& d, const Reduction& r, const Figures& f) {
  int N = ZoneCount(d);
  // Keeps k inside readings[MaxSets]; an NKE of 0 still gives one set.
  int sets = std::clamp(d.NKE, 1, MaxSets);
  ReadingFit fit = FitReadings(r, N);
  std::vector<ZoneRow> rows;
  for (int z = 1; z <= N; z++) {
    ZoneRow row;
    row.zone = z;
    row.radius = EffectiveRadius(d, z);
    row.sets = sets;
    for (int k = 0; k < sets; k++) row.readings[k] = d.KEdata[z][k];
    row.mean = r.KE[z];
    row.ideal = IdealReading(d, fit, f, r.X[z]);
    row.difference = row.mean - row.ideal;
    rows.push_back(row);
  }
  return rows;
}

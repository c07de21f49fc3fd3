#include "analysis/zone_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/conic.h"
#include "analysis/mask.h"
#include "analysis/surface.h"

std::vector<ZoneRow> ZoneTable(const TestDescription& d, const Reduction& r, const Figures& f) {
  int N = ZoneCount(d);
  int sets = std::clamp(d.NKE, 1, MaxSets);
  ReadingFit fit = FitReadings(r, N);
  double travel = d.Moving != 0 ? 1 : 2;
  double per_unit = LengthMm(d, 1.0);
  std::vector<ZoneRow> rows;
  for (int z = 1; z <= N; z++) {
    ZoneRow row;
    row.zone = z;
    row.radius = EffectiveRadius(d, z);
    row.sets = sets;
    for (int k = 0; k < sets; k++) row.readings[k] = d.KEdata[z][k];
    row.mean = r.KE[z];
    double ideal_mm = fit.y0 + f.offset + NormalAberration(r.X[z], d.Def, f.R0);
    row.ideal = ideal_mm * travel / per_unit;
    row.difference = row.mean - row.ideal;
    rows.push_back(row);
  }
  return rows;
}

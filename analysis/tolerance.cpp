/*
 * Turns each row of a zone table into a band of readings centred on the row's ideal one, and flags
 * the row when its mean lies outside.
 */
#include "analysis/tolerance.h"

#include <cmath>

std::vector<ZoneTolerance> ZoneTolerances(const TestDescription& d, const std::vector<ZoneRow>& rows,
                                          double pv_waves) {
  double R = LengthMm(d, d.RoC), D = LengthMm(d, d.Diam);
  double rho = 1.22 * lambda * (R / 2) / D;
  double travel = d.Moving != 0 ? 1 : 2, per_unit = LengthMm(d, 1.0);
  std::vector<ZoneTolerance> bands;
  for (const ZoneRow& row : rows) {
    double h = LengthMm(d, row.radius);
    double half = travel * R * rho / h * (pv_waves / ClassicTolerancePV) / per_unit;
    ZoneTolerance band;
    band.zone = row.zone;
    band.low = row.ideal - half;
    band.high = row.ideal + half;
    // A NaN ideal fails both comparisons, so without isfinite a zone without a normal would be
    // flagged.
    band.outside = std::isfinite(row.ideal) && !(row.mean >= band.low && row.mean <= band.high);
    bands.push_back(band);
  }
  return bands;
}

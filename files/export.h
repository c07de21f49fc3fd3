// The results of a test as files for other programs: JSON and CSV.
#pragma once

#include <string>
#include <vector>

#include "analysis/clear_aperture.h"
#include "analysis/conic_fit.h"
#include "analysis/reduce.h"
#include "analysis/tolerance.h"
#include "analysis/uncertainty.h"
#include "analysis/zone_table.h"
#include "core/record.h"

// A reduced test and what the exports show of it.
struct TestResults {
  const char* name = "";                  // the test file's name
  const TestDescription* test = nullptr;  // reduced into `reduction` as `figures` says
  const Reduction* reduction = nullptr;
  Figures figures;
  std::vector<ZoneRow> zones;
  const Uncertainty* uncertainty = nullptr;  // null when not asked for
  const ConicFit* conic = nullptr;           // the conic the mirror has
  double tolerance_pv = ClassicTolerancePV;  // the criterion of `tolerance`, P-V waves
  std::vector<ZoneTolerance> tolerance;      // the band of each row of `zones`
  const ClearAperture* clear = nullptr;      // with an obstruction, else null
  // The exact fixed source, when asked for a fixed source's test: the test
  // with the readings converted, reduced as `figures` says.
  const TestDescription* exact_test = nullptr;
  const Reduction* exact_reduction = nullptr;
  Figures exact_figures;
};

// The JSON text of the results (the keys are listed in the README); numbers
// in the shortest form that reads back as the same value, null for a value
// that is not finite.
std::string JsonText(const TestResults& results);

// NAME-zones.csv: zone, effective radius, each set's reading, the mean, the
// ideal reading and the difference, in the test's unit; then the zone's
// tolerance band and whether the mean lies outside it (1) or not (0).
std::string ZonesCsv(const TestResults& results);

// NAME-profile.csv: point, radius in per cent and in mm, surface error in
// nm, normalised transverse error.
std::string ProfileCsv(const TestResults& results);

#include "optics/series.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A step of m * 10^e in the test's unit, m 1, 2 or 5.
struct Step {
  int m, e;
};

// The largest step of 1, 2 or 5 times a power of ten not above `most`.
Step NiceStep(double most) {
  int e = static_cast<int>(std::floor(std::log10(most)));
  double m = most / std::pow(10.0, e);
  return {m >= 5 ? 5 : m >= 2 ? 2 : 1, e};
}

double PowerOfTen(int e) {
  double p = 1;
  for (int k = 0; k < std::abs(e); k++) p *= 10;
  return p;
}

// The knife's travel over which the balance of a zone at height h swings
// from one end to the other: the landing point moves by about 2h/R per unit
// of travel with a moving source, h/R with a fixed one, and the source's
// image is w wide.
double LinearTravelMm(const OpticalTest& t, double h, double w) {
  double per_mm = (t.moving ? 2 : 1) * h / t.surface.R;
  return w / 2 / per_mm;
}

}  // namespace

std::vector<double> SeriesStations(const OpticalTest& t, const ViewSettings& v) {
  const double w = v.source_width > 0 ? v.source_width : ViewSettings{}.source_width;
  const double unit_mm = t.unit != 0 ? MmPerInch : 1;
  std::vector<Step> steps(t.zones + 1);
  int finest = 0;
  for (int z = 1; z <= t.zones; z++) {
    double most_mm = std::min(LinearTravelMm(t, t.zone_radius[z], w) / SeriesStationsPerSide, 1.0);
    steps[z] = NiceStep(most_mm / unit_mm);
    finest = std::min(finest, steps[z].e);
  }
  // Every station as a whole number of 10^finest units.
  std::vector<std::int64_t> grid;
  for (int z = 1; z <= t.zones; z++) {
    double null = ZoneNull(t, z);
    if (!std::isfinite(null)) continue;
    double scale = steps[z].m * PowerOfTen(steps[z].e - finest);
    double unit = steps[z].m * std::pow(10.0, steps[z].e);
    auto centre = static_cast<std::int64_t>(std::llround(null / unit));
    for (int k = -SeriesStationsPerSide; k <= SeriesStationsPerSide; k++)
      grid.push_back(static_cast<std::int64_t>(std::llround((centre + k) * scale)));
  }
  std::sort(grid.begin(), grid.end());
  grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
  std::vector<double> stations;
  const double ten = PowerOfTen(finest);
  for (std::int64_t n : grid) stations.push_back(finest < 0 ? static_cast<double>(n) / ten : static_cast<double>(n) * ten);
  return stations;
}

Series RenderSeries(const OpticalTest& t, const ViewSettings& v) {
  Series s;
  ViewSettings open = v;
  open.kind = ViewKind::Open;
  s.open = RenderView(t, open);
  ViewSettings knife = v;
  knife.kind = ViewKind::Knife;
  for (double station : SeriesStations(t, v)) {
    knife.station = station;
    s.views.push_back({station, RenderView(t, knife)});
  }
  return s;
}

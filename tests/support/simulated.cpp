/*
 * Computes the readings a mirror of known shape would give. SimulatedTest lets DescribeMaskTest
 * lay out the zones, then finds where the surface normal at each effective radius meets the axis,
 * with FigureError adding the bump and turned edge to the conic. The optics are worked in
 * millimetres and divided by per_unit on entering the record.
 */
#include "tests/support/simulated.h"

#include <cmath>
#include <cstring>

#include "analysis/conic.h"
#include "analysis/mask.h"
#include "analysis/mask_design.h"
#include "tests/support/harness.h"

namespace {

// The figure error (surface, mm) at height h and its slope.
void FigureError(const SimulatedMirror& m, double h, double* e, double* slope) {
  // For D = 200 and bump_at 0.6 the bump peaks at h = 60 and falls to 1/e of its height 12.5 mm
  // away.
  double r = m.D / 2, w = r / 8, u = (h - m.bump_at * r) / w;
  double bump = m.bump_nm * 1e-6 * std::exp(-u * u);
  *e = bump;
  *slope = bump * (-2 * u / w);
  double start = r * 6 / 7, width = r - start;
  if (h > start) {
    double v = (h - start) / width;
    *e -= m.edge_nm * 1e-6 * v * v;
    *slope -= m.edge_nm * 1e-6 * 2 * v / width;
  }
}

}  // namespace

TestRecord SimulatedTest(const SimulatedMirror& m, int sets) {
  TestRecord t = started_record();
  double per_unit = m.unit != 0 ? MmPerInch : 1;
  MaskRequest mask;
  mask.Diam = m.D / per_unit;
  mask.RoC = m.R / per_unit;
  mask.Def = m.desired_K;
  mask.Unit = m.unit;
  mask.Zones = m.zones;
  mask.FirstInner = 0;
  mask.Opening = mask.Diam / 6;
  DescribeMaskTest(mask, t);
  t.Moving = m.moving;
  t.NKE = sets;
  for (int z = 1; z <= m.zones; z++) {
    double h = EffectiveRadius(t, z) * per_unit, e, de;
    FigureError(m, h, &e, &de);
    double slope = Dconic(h, m.actual_K, m.R) + de;
    // The normal at h meets the axis h / slope above the surface point. For a paraboloid with R =
    // 2000, h = 50 gives 0.625 mm, so the reading is 10.625 with a moving source and 11.25 with a
    // fixed one.
    double crossing = conic(h, m.actual_K, m.R) + e + h / slope - m.R;
    double reading = 10 + crossing * (m.moving != 0 ? 1 : 2);
    for (int k = 0; k < sets; k++) t.KEdata[z][k] = reading / per_unit;
  }
  std::snprintf(t.Fname, sizeof t.Fname, "%s.vlm", m.name);
  return t;
}

void AddReadingNoise(TestDescription& t, double sd_mm, std::mt19937_64& engine) {
  std::normal_distribution<double> noise(0, t.Unit != 0 ? sd_mm / MmPerInch : sd_mm);
  for (int z = 1; z <= ZoneCount(t); z++)
    for (int k = 0; k < t.NKE; k++) t.KEdata[z][k] += noise(engine);
}

TestRecord HiddenErrorTest() {
  TestRecord t = SimulatedTest({"hidden", 200, 2000, -1, -1, 7, 1, 0}, 1);
  const double edges[] = {0, 12, 24, 32, 50, 70, 85, 100}, off[] = {0.5, -0.5, 0, 0, 0, 0, 0};
  for (int z = 1; z <= 7; z++) {
    t.Mask[z][0] = edges[z - 1];
    t.Mask[z][1] = edges[z];
    // The new edges change the effective radii, so the readings from SimulatedTest no longer apply
    // and are computed again.
    double h = EffectiveRadius(t, z);
    t.KEdata[z][0] = 10 + h * h / (2 * 2000) + off[z - 1];
  }
  return t;
}

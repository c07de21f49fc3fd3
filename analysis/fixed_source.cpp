/*
 * Turns fixed-source readings into those of a moving source by tracing the two rays at each zone.
 * The centre reading is fitted first from all zones, because each knife position is measured from
 * it; the results go into a copy, leaving the input intact.
 */
#include "analysis/fixed_source.h"

#include <algorithm>
#include <cmath>

#include "analysis/conic.h"
#include "analysis/mask.h"

double NormalFromFixedNull(double h, double sag, double source, double knife) {
  double incoming = std::atan2(h, source - sag), reflected = std::atan2(h, knife - sag);
  return sag + h / std::tan((incoming + reflected) / 2);
}

TestDescription ExactFixedSourceTest(const TestDescription& d) {
  TestDescription e = d;
  if (d.Moving != 0) return e;
  int n = ZoneCount(d), sets = std::clamp(d.NKE, 1, MaxSets);
  double mm = LengthMm(d, 1.0), R = LengthMm(d, d.RoC);

  // The central reading of the fit c + a h^2 of the mean readings, mm.
  double Sx2 = 0, Sx4 = 0, Sy = 0, Syx2 = 0;
  for (int z = 1; z <= n; z++) {
    double x2 = LengthMm(d, EffectiveRadius(d, z)) * LengthMm(d, EffectiveRadius(d, z)), y = 0;
    for (int k = 0; k < sets; k++) y += d.KEdata[z][k];
    y = y / sets * mm;
    Sx2 += x2;
    Sx4 += x2 * x2;
    Sy += y;
    Syx2 += y * x2;
  }
  double den = n * Sx4 - Sx2 * Sx2;
  // One zone, or zones of equal radius, cannot fix a slope, so the plain mean stands in for the
  // centre reading.
  double c = den != 0 ? (Sy * Sx4 - Syx2 * Sx2) / den : Sy / n;

  for (int z = 1; z <= n; z++) {
    double h = LengthMm(d, EffectiveRadius(d, z)), sag = conic(h, d.Def, R);
    for (int k = 0; k < sets; k++) {
      // A reading equal to c puts the knife on the source at R; both angles then agree, the normal
      // meets the axis at R, and the result is c / 2.
      double knife = R + (d.KEdata[z][k] * mm - c);
      e.KEdata[z][k] = (c / 2 + (NormalFromFixedNull(h, sag, R, knife) - R)) / mm;
    }
  }
  e.Moving = 1;
  return e;
}

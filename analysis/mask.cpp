#include "analysis/mask.h"

#include <cmath>

int ZoneCount(const TestDescription& d) { return d.Nmask < MaxZones ? d.Nmask : MaxZones; }

double EffectiveRadius(const TestDescription& d, int z) {
  if (d.Mtype2 == 0) return d.Mask[z][0];
  double R1 = d.Mask[z][0], R2 = d.Mask[z][1];
  double eff1 = std::sqrt((R1 * R1 + R2 * R2) / 2);  // halves the annulus' area
  double eff2 = (R1 + R2) / 2;
  return (eff1 + eff2) / 2;
}

void Effective(TestDescription& d) {
  for (int z = 1; z <= MaxZones; z++) d.Mask[z][2] = EffectiveRadius(d, z);
}

// Each failing check overwrites the code of an earlier one, so the code
// reported is that of the last failing check in this order.
int MaskError(const TestDescription& d) {
  int code = MaskValid;
  if (!(d.RoC > 0)) code = MaskRoCNotPositive;
  if (!(d.Diam > 0)) code = MaskDiamNotPositive;
  double rim = d.Diam / 2;
  int zones = ZoneCount(d);
  for (int z = 2; z <= zones; z++)
    if (!(EffectiveRadius(d, z) > EffectiveRadius(d, z - 1))) code = MaskNotIncreasing;
  for (int z = 1; z <= zones; z++)
    if (EffectiveRadius(d, z) < 0.000001) code = MaskZeroRadius;
  for (int z = 1; z <= zones; z++)
    if (EffectiveRadius(d, z) > rim) code = MaskBeyondMirror;
  for (int z = 1; z <= zones; z++) {
    if (d.Mask[z][0] > rim || d.Mask[z][0] < 0) code = MaskOutOfRange;
    if (d.Mask[z][1] > rim || d.Mask[z][1] < 0) code = MaskOutOfRange;
  }
  return code;
}

const char* MaskErrorText(int code) {
  switch (code) {
    case MaskZeroRadius: return " Error: One or more of the entered masks have zero effective radius ";
    case MaskRoCNotPositive: return " Error: The mirror radius of curvature is zero or negative ";
    case MaskDiamNotPositive: return " Error: The mirror diameter is zero or negative ";
    case MaskNotIncreasing: return " Error: The effective mask radii must be in increasing order ";
    case MaskBeyondMirror: return " Error: An effective mask radius is larger than the mirror radius ";
    case MaskOutOfRange: return " Error: A mask is less than zero or greater than mirror radius ";
  }
  return "";
}

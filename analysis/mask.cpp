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

namespace {

bool real_length(double mm) { return mm >= ShortestLength && mm <= LongestLength; }

bool effective_beyond_mirror(const TestDescription& d, int z) { return EffectiveRadius(d, z) > d.Diam / 2; }

bool entered_out_of_range(const TestDescription& d, int z) {
  double rim = d.Diam / 2;
  return d.Mask[z][0] > rim || d.Mask[z][0] < 0 || d.Mask[z][1] > rim || d.Mask[z][1] < 0;
}

// A reading in use, of either sign, beyond the radius of curvature.
bool reading_beyond_roc(const TestDescription& d, int z) {
  int sets = d.NKE < 1 ? 1 : d.NKE > MaxSets ? MaxSets : d.NKE;
  for (int k = 0; k < sets; k++)
    if (std::fabs(d.KEdata[z][k]) > d.RoC) return true;
  return false;
}

// The first zone for which `fails` holds, 0 for none.
template <class F>
int first_zone(const TestDescription& d, F fails) {
  for (int z = 1; z <= ZoneCount(d); z++)
    if (fails(d, z)) return z;
  return 0;
}

// What no mirror can be, for a description the checks of codes 1 to 6
// pass: lengths beyond any mirror, readings larger than the radius.
MaskCode UnrealValue(const TestDescription& d) {
  if (!real_length(LengthMm(d, d.RoC))) return MaskRoCUnreal;
  if (!real_length(LengthMm(d, d.Diam))) return MaskDiamUnreal;
  if (first_zone(d, reading_beyond_roc) != 0) return MaskReadingBeyondRoC;
  return MaskValid;
}

}  // namespace

// Each failing check overwrites the code of an earlier one, so the code
// reported is that of the last failing check in this order.
MaskCode MaskError(const TestDescription& d) {
  MaskCode code = MaskValid;
  if (!(d.RoC > 0)) code = MaskRoCNotPositive;
  if (!(d.Diam > 0)) code = MaskDiamNotPositive;
  int zones = ZoneCount(d);
  for (int z = 2; z <= zones; z++)
    if (!(EffectiveRadius(d, z) > EffectiveRadius(d, z - 1))) code = MaskNotIncreasing;
  for (int z = 1; z <= zones; z++)
    if (EffectiveRadius(d, z) < 0.000001) code = MaskZeroRadius;
  for (int z = 1; z <= zones; z++)
    if (effective_beyond_mirror(d, z)) code = MaskBeyondMirror;
  for (int z = 1; z <= zones; z++)
    if (entered_out_of_range(d, z)) code = MaskOutOfRange;
  return code != MaskValid ? code : UnrealValue(d);
}

int MaskErrorZone(const TestDescription& d, MaskCode code) {
  if (code == MaskBeyondMirror) return first_zone(d, effective_beyond_mirror);
  if (code == MaskOutOfRange) return first_zone(d, entered_out_of_range);
  if (code == MaskReadingBeyondRoC) return first_zone(d, reading_beyond_roc);
  return 0;
}

const char* MaskErrorText(MaskCode code) {
  switch (code) {
    case MaskValid: break;
    case MaskZeroRadius: return " Error: One or more of the entered masks have zero effective radius ";
    case MaskRoCNotPositive: return " Error: The mirror radius of curvature is zero or negative ";
    case MaskDiamNotPositive: return " Error: The mirror diameter is zero or negative ";
    case MaskNotIncreasing: return " Error: The effective mask radii must be in increasing order ";
    case MaskBeyondMirror: return " Error: An effective mask radius is larger than the mirror radius ";
    case MaskOutOfRange: return " Error: A mask is less than zero or greater than mirror radius ";
    case MaskRoCUnreal: return " Error: The mirror radius of curvature must lie between 1e-6 and 1e6 mm ";
    case MaskDiamUnreal: return " Error: The mirror diameter must lie between 1e-6 and 1e6 mm ";
    case MaskReadingBeyondRoC: return " Error: A reading is larger than the mirror radius of curvature ";
  }
  return "";
}

bool ConicReachesRadius(double r, double R, double K) {
  double reach = (1 + K) * (r * r) / (R * R);
  return std::isfinite(reach) && reach <= 1;
}

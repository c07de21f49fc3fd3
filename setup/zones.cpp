/*
 * Derives each mask zone's effective radius from its two entered radii and checks the mirror and
 * mask description. MaskError calls Effective before comparing anything, so checking a record also
 * rewrites its third mask column. The code it returns selects the wording in MaskErrorText.
 */
#include "setup/zones.h"

#include <cmath>

int ZoneCount(const TestRecord& t) { return t.Nmask < 15 ? t.Nmask : 15; }

void Effective(TestRecord& t) {
  for (int z = 1; z <= 15; z++) {
    double R1 = t.Mask[z][0], R2 = t.Mask[z][1];
    double eff1 = std::sqrt((R1 * R1 + R2 * R2) / 2);  // halves the annulus' area
    double eff2 = (R1 + R2) / 2;
    // Entered radii 30 and 50 give 41.23 and 40, so 40.62 is stored.
    t.Mask[z][2] = (eff1 + eff2) / 2;
    // With Mtype2 at 0 the first column alone is the effective radius, and the second does not
    // enter.
    if (t.Mtype2 == 0) t.Mask[z][2] = t.Mask[z][0];
  }
}

// Each failing test overwrites the code of an earlier one, so the code
// reported is that of the last failing test in this order.
int MaskError(TestRecord& t) {
  int code = 0;
  // Written as a negation so that a NaN, which fails every comparison, is also caught.
  if (!(t.RoC > 0)) code = 2;
  if (!(t.Diam > 0)) code = 3;
  Effective(t);
  double rim = t.Diam / 2;
  int zones = ZoneCount(t);
  // Starts at 2 because each zone is compared with the one before it; equal radii fail too.
  for (int z = 2; z <= zones; z++)
    if (!(t.Mask[z][2] > t.Mask[z - 1][2])) code = 4;
  for (int z = 1; z <= zones; z++)
    if (t.Mask[z][2] < 0.000001) code = 1;
  for (int z = 1; z <= zones; z++)
    if (t.Mask[z][2] > rim) code = 5;
  for (int z = 1; z <= zones; z++) {
    if (t.Mask[z][0] > rim || t.Mask[z][0] < 0) code = 6;
    if (t.Mask[z][1] > rim || t.Mask[z][1] < 0) code = 6;
  }
  return code;
}

const char* MaskErrorText(int code) {
  switch (code) {
    case 1: return " Error: One or more of the entered masks have zero effective radius ";
    case 2: return " Error: The mirror radius of curvature is zero or negative ";
    case 3: return " Error: The mirror diameter is zero or negative ";
    case 4: return " Error: The effective mask radii must be in increasing order ";
    case 5: return " Error: An effective mask radius is larger than the mirror radius ";
    case 6: return " Error: A mask is less than zero or greater than mirror radius ";
  }
  return "";
}

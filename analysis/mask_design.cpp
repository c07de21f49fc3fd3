#include "analysis/mask_design.h"

#include <algorithm>
#include <cmath>

#include "analysis/conic.h"
#include "analysis/mask.h"

namespace {

constexpr int FewestSuggested = 3;

bool finite_positive(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

MaskFault CheckMaskRequest(const MaskRequest& m) {
  double r = m.Diam / 2;
  if (!finite_positive(m.Diam)) return MaskFault::Diameter;
  if (!finite_positive(m.RoC)) return MaskFault::RoC;
  if (m.Zones < MinZones || m.Zones > MaxZones) return MaskFault::Zones;
  if (!(m.FirstInner >= 0 && m.FirstInner < r)) return MaskFault::FirstInner;
  if (!(m.Opening > 0 && m.Opening <= r)) return MaskFault::Opening;
  // The conic's height at the edge needs (1 + K) r^2 / R^2, and the zone
  // edges r^2; both must stay finite.
  double reach = (1 + m.Def) * (r * r) / (m.RoC * m.RoC);
  if (!std::isfinite(r * r) || !std::isfinite(m.RoC * m.RoC) || !std::isfinite(reach))
    return MaskFault::TooLarge;
  if (!(1 - reach >= 0)) return MaskFault::NoSurface;
  return MaskFault::None;
}

double ZoneEdge(double X, double r, int k, int N) {
  if (k >= N) return r;  // exactly the edge, never a rounding beyond it
  return std::sqrt(X * X + (r * r - X * X) * k / N);
}

int SuggestedZones(double Diam, int Unit) {
  double inches = Unit != 0 ? Diam : Diam / MmPerInch;
  double odd = 2 * std::floor(inches / 2) + 1;
  return static_cast<int>(std::clamp(odd, double(FewestSuggested), double(MaxZones)));
}

double DefaultOpening(double Diam) { return Diam / 2 / 3; }

double PerfectReading(double h, double K, double R, int Moving) {
  double normal = NormalAberration(h, K, R);
  return Moving != 0 ? normal : 2 * normal;
}

void DescribeMaskTest(const MaskRequest& m, TestDescription& t) {
  double r = m.Diam / 2;
  t.Nmask = m.Zones;
  t.Mtype2 = 1;
  t.Unit = m.Unit;
  t.Moving = 0;
  t.RoC = m.RoC;
  t.Diam = m.Diam;
  t.Def = m.Def;
  t.NKE = 1;
  for (int z = 1; z <= MaxZones; z++) {
    t.Mask[z][0] = t.Mask[z][1] = 0;
    for (double& reading : t.KEdata[z]) reading = 0;
  }
  for (int z = 1; z <= m.Zones; z++) {
    t.Mask[z][0] = ZoneEdge(m.FirstInner, r, z - 1, m.Zones);
    t.Mask[z][1] = ZoneEdge(m.FirstInner, r, z, m.Zones);
  }
  Effective(t);
}

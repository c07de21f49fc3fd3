/*
 * Checks a mask request, divides the mirror into zones of equal area and shapes the windows to be
 * cut. The zone edges go into a test description, the layout narrows them where a bridge of
 * material needs room, and each window is then traced as a closed outline of lines and arcs. The
 * check runs this same layout, so a request it accepts has windows that can be drawn.
 */
#include "analysis/mask_design.h"

#include <algorithm>
#include <cmath>

#include "analysis/conic.h"
#include "analysis/mask.h"

namespace {

constexpr int FewestSuggested = 3;

bool finite_positive(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

namespace {
void EqualAreaZones(const MaskRequest& m, TestDescription& t);
MaskLayout WindowsOf(const MaskRequest& m, const TestDescription& t);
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
  if (!ConicReachesRadius(r, m.RoC, m.Def)) return MaskFault::NoSurface;
  // The trial layout comes last because it relies on the checks above: the zone count must fit the
  // fixed arrays, and the lengths must be finite.
  TestDescription t;
  EqualAreaZones(m, t);
  MaskLayout layout = WindowsOf(m, t);
  for (const MaskWindow& w : layout.windows)
    if (!(w.outer - w.inner >= layout.bridge) || WindowOutline(w).empty()) return MaskFault::Crowded;
  return MaskFault::None;
}

// Equal steps in the squared radius give rings of equal area. With X = 0, r = 100 and N = 4 the
// edges are 50, 70.7, 86.6 and 100.
double ZoneEdge(double X, double r, int k, int N) {
  if (k >= N) return r;  // exactly the edge, never a rounding beyond it
  return std::sqrt(X * X + (r * r - X * X) * k / N);
}

// An odd count near the diameter in inches: 200 mm is 7.87 inches, floor(3.94) is 3, so 7 zones.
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

namespace {

// The test of the request with the zones' edges as its radii.
void EqualAreaZones(const MaskRequest& m, TestDescription& t) {
  double r = m.Diam / 2;
  t.Nmask = m.Zones;
  t.Mtype2 = 1;
  t.Unit = m.Unit;
  t.Moving = 0;
  t.RoC = m.RoC;
  t.Diam = m.Diam;
  t.Def = m.Def;
  t.NKE = 1;
  // Clears the rows beyond the zones in use too, so nothing the caller's description held before
  // remains.
  for (int z = 1; z <= MaxZones; z++) {
    t.Mask[z][0] = t.Mask[z][1] = 0;
    for (double& reading : t.KEdata[z]) reading = 0;
  }
  for (int z = 1; z <= m.Zones; z++) {
    t.Mask[z][0] = ZoneEdge(m.FirstInner, r, z - 1, m.Zones);
    t.Mask[z][1] = ZoneEdge(m.FirstInner, r, z, m.Zones);
  }
}

MaskLayout WindowsOf(const MaskRequest& m, const TestDescription& t) {
  return LayMaskWindows(t, m.Opening, m.Unit != 0 ? m.BridgeMm / MmPerInch : m.BridgeMm);
}

}  // namespace

void DescribeMaskTest(const MaskRequest& m, TestDescription& t) {
  EqualAreaZones(m, t);
  // Each zone appears twice, once per side, with the same radii, so the second write changes
  // nothing. Effective must follow, as it derives the third column from these narrowed edges.
  for (const MaskWindow& w : WindowsOf(m, t).windows) {
    t.Mask[w.zone][0] = w.inner;
    t.Mask[w.zone][1] = w.outer;
  }
  Effective(t);
}

MaskLayout LayMaskWindows(const TestDescription& t, double opening, double bridge) {
  MaskLayout l;
  l.bridge = bridge;
  int n = ZoneCount(t);
  double mm = t.Unit != 0 ? 1 / MmPerInch : 1;
  // Alternating needs each band, from half a bridge off the axis to the opening, to be at least
  // the minimum window height; otherwise every window spans the full height.
  l.alternating = opening - bridge / 2 >= MinWindowMm * mm;
  double inner[MaxZones + 1], outer[MaxZones + 1];
  for (int z = 1; z <= n; z++) {
    inner[z] = t.Mask[z][0];
    outer[z] = t.Mask[z][1];
  }
  // Windows of one band are parted by at least a bridge: the same band
  // every zone (side by side) or every other zone (alternating).
  int step = l.alternating ? 2 : 1;
  double give_in[MaxZones + 1] = {}, give_out[MaxZones + 1] = {};
  for (int z = 1; z + step <= n; z++) {
    // Neighbours in a band share the shortfall equally. Side by side, edges that touch have gap 0,
    // so a bridge of 2 takes 1 from each; alternating, the gap is the width of the zone between
    // them.
    double gap = t.Mask[z + step][0] - t.Mask[z][1];
    if (gap < bridge) {
      give_out[z] = std::max(give_out[z], (bridge - gap) / 2);
      give_in[z + step] = std::max(give_in[z + step], (bridge - gap) / 2);
    }
  }
  for (int z = 1; z <= n; z++) {
    MaskWindow w;
    w.zone = z;
    w.inner = inner[z] + give_in[z];
    w.outer = outer[z] - give_out[z];
    // Half a bridge on either side of the vertical axis parts the left window from the right one.
    w.x0 = bridge / 2;
    if (!l.alternating) {
      w.low = -opening;
      w.high = opening;
    } else if (z % 2 == 1) {
      w.low = bridge / 2;
      w.high = opening;
    } else {
      w.low = -opening;
      w.high = -bridge / 2;
    }
    for (int side : {-1, 1}) {
      w.side = side;
      l.windows.push_back(w);
    }
  }
  return l;
}

namespace {

// The window's right-hand outline (side +1).
std::vector<OutlineStep> RightOutline(const MaskWindow& w) {
  double a = w.inner, c = w.outer, x0 = w.x0;
  std::vector<OutlineStep> s;
  // An empty outline means that nothing is left to cut: the window lies within the central strip,
  // has no width, or, below, has no height inside its band.
  if (!(c > x0) || !(a < c)) return s;
  double reach = std::sqrt(c * c - x0 * x0);  // where the outer circle meets x = x0
  double top = std::min(w.high, reach), bottom = std::max(w.low, -reach);
  if (!(top > bottom)) return s;
  auto right = [&](double y) { return std::sqrt(std::max(0.0, c * c - y * y)); };
  auto left = [&](double y) {
    return std::fabs(y) < a ? std::max(x0, std::sqrt(a * a - y * y)) : x0;
  };
  auto to = [&](bool arc, double radius, bool clockwise, double x, double y) {
    // Skips a step that would end where the last one did, so corners that coincide leave no step
    // of zero length.
    if (!s.empty() && s.back().x == x && s.back().y == y) return;
    s.push_back({arc, radius, clockwise, x, y});
  };
  to(false, 0, false, left(top), top);
  to(false, 0, false, right(top), top);
  to(true, c, true, right(bottom), bottom);
  to(false, 0, false, left(bottom), bottom);
  // Up the inner side: the strip's edge x = x0 where the inner circle lies
  // within it, the inner circle between.
  double turn = a > x0 ? std::sqrt(a * a - x0 * x0) : 0;
  if (a > x0 && bottom < turn && top > -turn) {
    double from = std::max(bottom, -turn), upto = std::min(top, turn);
    to(false, 0, false, left(from), from);
    to(true, a, false, left(upto), upto);
  }
  to(false, 0, false, left(top), top);
  // A last straight step back to the start is dropped, so whoever draws the outline must close it;
  // a closing arc stays, because its radius would be lost.
  if (s.size() > 1 && !s.back().arc && s.back().x == s.front().x && s.back().y == s.front().y)
    s.pop_back();
  return s;
}

}  // namespace

std::vector<OutlineStep> WindowOutline(const MaskWindow& w) {
  std::vector<OutlineStep> s = RightOutline(w);
  // Mirroring in the vertical axis reverses the sense of every arc, so the direction flips along
  // with x.
  if (w.side < 0)
    for (OutlineStep& step : s) {
      step.x = -step.x;
      step.clockwise = !step.clockwise;
    }
  return s;
}

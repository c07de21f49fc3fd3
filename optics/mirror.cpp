#include "optics/mirror.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "analysis/conic.h"
#include "analysis/fixed_source.h"
#include "analysis/mask.h"
#include "analysis/mask_design.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "analysis/uncertainty.h"

const char* OpticsFaultText(OpticsFault fault) {
  switch (fault) {
    case OpticsFault::None: return "no fault";
    case OpticsFault::NotReduced: return "the test does not reduce (its mirror or mask fails the check)";
    case OpticsFault::NoSet: return "the test has no such set of readings";
    case OpticsFault::NoSurface: return "the surface does not reach the mirror's edge";
    case OpticsFault::NoMaskRadii:
      return "the mask card needs the zones' inner and outer radii, and this mask gives effective radii only";
  }
  return "unknown fault";
}

namespace {

// The piece of the deviation that h lies on: the first knot at or beyond h,
// knots + 1 beyond the last.
int PieceOf(const MirrorSurface& s, double h) {
  int j = 1;
  while (j <= s.knots && s.X[j] < h) j++;
  return j;
}

}  // namespace

double MirrorSurface::Sag(double h) const {
  double z = conic(h, K, R);
  if (knots == 0) return z;
  int j = PieceOf(*this, h);
  if (j > knots) return z + Height[knots] + Slope[knots] * (h - X[knots]);
  double t = h - X[j - 1], h1 = X[j] - X[j - 1];
  double curve = h1 != 0 ? (Slope[j] - Slope[j - 1]) * (t * t) / (2 * h1) : 0;
  return z + Height[j - 1] + Slope[j - 1] * t + curve;
}

double MirrorSurface::SlopeAt(double h) const {
  double m = Dconic(h, K, R);
  if (knots == 0) return m;
  int j = PieceOf(*this, h);
  if (j > knots) return m + Slope[knots];
  double t = h - X[j - 1], h1 = X[j] - X[j - 1];
  return m + Slope[j - 1] + (h1 != 0 ? (Slope[j] - Slope[j - 1]) * t / h1 : 0);
}

bool MirrorSurface::Reaches(double h) const { return 1 - (1 + K) * h * h / (R * R) >= 0; }

namespace {

// The axial distance from the surface point (h, Z) to where its normal
// meets the axis, for a surface that sends the light of a source at zs to
// the axis at zk.  With the source at the knife it is zk - Z, the
// reduction's own.  Held away from 0 as the reduction holds it.
double NormalDistance(double h, double Z, double zs, double zk, double R) {
  double d = zs == zk ? zk - Z : NormalFromFixedNull(h, Z, zs, zk) - Z;
  double least = std::fabs(R) * 1e-9;
  if (std::fabs(d) >= least) return d;
  return d < 0 ? -least : least;
}

// The measured surface: the reduction's fitted conic and its slope
// deviations at the zones, integrated outward as the reduction does, each
// zone's normal placed so that the exact ray from the source balances the
// zone at its reading.  For a moving source that is the reduction's profile
// itself; for a fixed one it mends the halving of the readings, which is
// right only to first order.
void MeasuredSurface(const Reduction& r, int N, double R, double y0, double SC, bool moving,
                     MirrorSurface& s) {
  s.R = R;
  s.K = SC;
  s.knots = N + 1;
  s.X[0] = 0;
  s.Slope[0] = 0;
  s.Height[0] = 0;
  double S0 = 0, Z0 = 0;
  for (int i = 1; i <= N; i++) {
    double zs = R, zk = moving ? r.Y[i] - y0 + R : R + 2 * (r.Y[i] - y0);
    if (moving) zs = zk;
    double h = r.X[i] - r.X[i - 1];
    double Z1 = Z0, S1 = 0;
    for (int k = 1; k <= 4; k++) {
      double Z = conic(r.X[i], SC, R) + Z1;
      S1 = r.X[i] / NormalDistance(r.X[i], Z, zs, zk, R) - Dconic(r.X[i], SC, R);
      Z1 = Z0 + (S0 + S1) * h / 2;
    }
    s.X[i] = r.X[i];
    s.Slope[i] = S1;
    s.Height[i] = Z1;
    Z0 = Z1;
    S0 = S1;
  }
  s.X[N + 1] = r.X[N + 1];
  s.Slope[N + 1] = s.Slope[N];
  s.Height[N + 1] = s.Height[N] + s.Slope[N] * (r.X[N + 1] - r.X[N]);
}

bool Finite(const MirrorSurface& s) {
  if (!std::isfinite(s.R) || !std::isfinite(s.K)) return false;
  for (int i = 0; i <= s.knots; i++)
    if (!std::isfinite(s.Slope[i]) || !std::isfinite(s.Height[i])) return false;
  return true;
}

// The readings of one set as the only set.
TestDescription OneSet(const TestDescription& d, int set) {
  TestDescription one = d;
  KeepOneSet(one, set - 1);
  return one;
}

}  // namespace

OpticsFault PrepareOptics(const TestDescription& d, const SurfaceChoice& choice, OpticalTest* out) {
  if (MaskError(d) != MaskValid) return OpticsFault::NotReduced;
  int sets = std::clamp(d.NKE, 1, MaxSets);
  if (choice.set < 0 || choice.set > sets) return OpticsFault::NoSet;
  const TestDescription use = choice.set > 0 ? OneSet(d, choice.set) : d;
  const int N = ZoneCount(d);
  auto r = std::make_unique<Reduction>();
  double R = Calc_surface(use, *r);
  ReadingFit fit = FitReadings(*r, N);

  // The scale: set 1's readings, fitted as the reduction fits them, put
  // their paraxial reading at the radius of curvature.  Where the surface
  // is set 1's own, its reduction is set 1's.
  std::unique_ptr<Reduction> own_first;
  const bool only_set1 = choice.set == 1 || (choice.set == 0 && d.NKE == 1);
  if (!only_set1) {
    own_first = std::make_unique<Reduction>();
    Calc_surface(OneSet(d, 1), *own_first);
  }
  const Reduction& first = only_set1 ? *r : *own_first;
  double y0_first = FitReadings(first, N).y0;

  OpticalTest& t = *out;
  t = OpticalTest{};
  t.moving = d.Moving != 0;
  t.unit = d.Unit;
  t.rim = LengthMm(d, d.Diam) / 2;
  t.source_z = R;
  t.scale_zero = t.moving ? R - y0_first : R - 2 * y0_first;
  MeasuredSurface(*r, N, R, fit.y0, -2 * R * fit.alfa, t.moving, t.surface);
  if (choice.ideal) {
    // The desired conic at the best focus of the measured surface: the
    // reduction's own for a moving source.
    for (int i = 0; i <= Npoint; i++) r->Zpoint[i] = t.surface.Sag(r->Xpoint[i]);
    t.surface = MirrorSurface{};
    t.surface.R = MinError1(use, *r, R);
    t.surface.K = d.Def;
  }
  if (!Finite(t.surface) || !std::isfinite(t.scale_zero) || !t.surface.Reaches(t.rim) ||
      !(t.surface.R > 0))
    return OpticsFault::NoSurface;

  t.zones = N;
  t.has_radii = d.Mtype2 != 0;
  t.opening = LengthMm(d, DefaultOpening(d.Diam));
  for (int z = 1; z <= N; z++) {
    t.zone_radius[z] = r->X[z];
    t.inner[z] = LengthMm(d, d.Mask[z][0]);
    t.outer[z] = LengthMm(d, d.Mask[z][1]);
    t.reading[z] = first.KE[z];  // the ideal surface above leaves KE as it is
  }
  return OpticsFault::None;
}

double TestLengthMm(const OpticalTest& t, double length) { return t.unit != 0 ? length * MmPerInch : length; }

double KnifeZ(const OpticalTest& t, double station) { return t.scale_zero + TestLengthMm(t, station); }

double StationOf(const OpticalTest& t, double knife_z) {
  double mm = knife_z - t.scale_zero;
  return t.unit != 0 ? mm / MmPerInch : mm;
}

namespace {

// The ray from the source on the axis at zs to the surface point at h, after
// reflection there: the point's height z and the ray's direction (rx, rz).
struct Ray {
  double z, rx, rz;
};

Ray Reflected(const MirrorSurface& s, double h, double zs) {
  double z = s.Sag(h), m = s.SlopeAt(h);
  double norm = 1 / std::sqrt(1 + m * m);
  double nx = -m * norm, nz = norm;
  double dx = h, dz = z - zs;  // from the source to the point
  double dn = dx * nx + dz * nz;
  return {z, dx - 2 * dn * nx, dz - 2 * dn * nz};
}

}  // namespace

double Landing(const MirrorSurface& s, double h, double zs, double zk) {
  Ray ray = Reflected(s, h, zs);
  return h + (zk - ray.z) / ray.rz * ray.rx;
}

double Landing(const OpticalTest& t, double h, double station) {
  double zk = KnifeZ(t, station);
  return Landing(t.surface, h, t.moving ? zk : t.source_z, zk);
}

double NullAt(const OpticalTest& t, double h) {
  h = std::max(h, t.rim * 1e-6);  // the paraxial null at the centre
  const MirrorSurface& s = t.surface;
  if (t.moving) return StationOf(t, s.Sag(h) + h / s.SlopeAt(h));  // the source on the normal: the ray comes back on itself
  Ray ray = Reflected(s, h, t.source_z);
  return StationOf(t, ray.z - h / ray.rx * ray.rz);
}

double ZoneNull(const OpticalTest& t, int zone) { return NullAt(t, t.zone_radius[zone]); }

// The mirror on the knife-edge stand: its surface, the source, the knife's
// station scale, and the exact meridional ray trace between them.
//
// Coordinates: the mirror's vertex at the origin, the axis z positive
// towards the centre of curvature, lengths in millimetres; h is the height
// of a surface point above the axis.  A station is a carriage reading in the
// test's own unit (mm or inch), on the scale that set 1's readings are
// written on: a zone of a perfect mirror whose readings are its exact nulls
// balances at its own reading.
//
//   OpticalTest t;
//   if (PrepareOptics(test, SurfaceChoice{}, &t) != OpticsFault::None) ...
//   double u = Landing(t, h, station);      // where the ray from h meets the knife's plane
//   double s = ZoneNull(t, zone);           // the station at which zone balances
#pragma once

#include "core/record.h"

// Why a test gives no optics.
enum class OpticsFault {
  None,
  NotReduced,   // the mirror or its mask fails the check, so nothing reduces
  NoSet,        // the set asked for is not among the test's sets
  NoSurface,    // the surface has no real height somewhere on the face
  NoMaskRadii,  // a mask card was asked for, but the mask has effective radii only
};

// A sentence for the message of a fault (no capital, no full stop).
const char* OpticsFaultText(OpticsFault fault);

// Which surface is on the stand.
struct SurfaceChoice {
  bool ideal = false;  // the desired conic where the best fit places it, else the measured surface
  int set = 0;         // the measured surface of one set, 1..NKE; 0 the sets averaged
};

// A surface of revolution: a base conic of vertex radius R and constant K
// plus a deviation whose slope is linear in h between knots X[0] = 0 <
// X[1] < ... < X[knots] and constant beyond the last knot.  A pure conic
// has no knots.
struct MirrorSurface {
  double R = 0, K = 0;
  int knots = 0;
  double X[20] = {};       // knot heights, mm
  double Slope[20] = {};   // slope of the deviation at each knot
  double Height[20] = {};  // height of the deviation at each knot, mm

  double Sag(double h) const;
  double SlopeAt(double h) const;
  // False when the base conic has no real height at h.
  bool Reaches(double h) const;
};

struct OpticalTest {
  MirrorSurface surface;
  double rim = 0;          // the mirror's radius, mm
  bool moving = true;      // the source moves with the knife; else fixed at source_z
  double source_z = 0;     // mm
  double scale_zero = 0;   // the knife's z at station 0, mm
  int unit = 0;            // 1 inches, 0 millimetres: the unit of stations and knife positions
  int zones = 0;
  double zone_radius[16] = {};  // effective radius of zone 1..zones, mm
  bool has_radii = false;       // the mask gives inner and outer radii
  double inner[16] = {}, outer[16] = {};  // mm, when has_radii
  double opening = 0;      // half-height of the mask card's openings, mm
  double reading[16] = {}; // the zone's reading in set 1, on the station scale, test's unit
};

// The optics of test d with the chosen surface; NotReduced, NoSet or
// NoSurface when there is none (and *out is then unspecified).
OpticsFault PrepareOptics(const TestDescription& d, const SurfaceChoice& choice, OpticalTest* out);

// The knife's z at a station, and the station of a knife's z.
double KnifeZ(const OpticalTest& t, double station);
double StationOf(const OpticalTest& t, double knife_z);

// A length in the test's unit, in mm.
double TestLengthMm(const OpticalTest& t, double length);

// The ray from the source (on the axis) to the surface point at height h,
// reflected there, meets the plane of the knife at station `station` at the
// signed height u(h), mm, in the meridional plane of the point: u > 0 on
// the point's own side of the axis.
double Landing(const OpticalTest& t, double h, double station);
// The same for a source at zs and the knife's plane at zk.
double Landing(const MirrorSurface& s, double h, double zs, double zk);

// The station at which the surface point at height h sends its light to the
// axis at the knife: where a zone at h balances.
double NullAt(const OpticalTest& t, double h);

// NullAt the effective radius of zone 1..zones.
double ZoneNull(const OpticalTest& t, int zone);

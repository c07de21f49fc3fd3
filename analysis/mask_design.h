// The Couder mask of a new test: zones of equal area between a first inner
// radius and the mirror's edge, and the knife-edge readings a perfect
// surface of the desired conic gives through them.
#pragma once

#include <vector>

#include "core/record.h"

constexpr int MinZones = 2;  // the fewest zones a test holds

// Card between any two openings, millimetres: the least, and the default.
constexpr double LeastBridgeMm = 1.0;
constexpr double DefaultBridgeMm = 1.2;

// What the mirror maker asks for.  Lengths are in the unit chosen by Unit.
struct MaskRequest {
  double Diam = 0;        // optical diameter
  double RoC = 0;         // radius of curvature
  double Def = -1;        // desired conic constant
  int Unit = 0;           // 1 inches, 0 millimetres
  int Zones = 0;          // MinZones..MaxZones
  double FirstInner = 0;  // inner radius of zone 1
  double Opening = 0;     // half-height of each opening
  double BridgeMm = DefaultBridgeMm;  // card between any two openings, mm
};

// What is wrong with a request, the first fault in this order.
enum class MaskFault {
  None,
  Diameter,    // not positive
  RoC,         // not positive
  Zones,       // outside MinZones..MaxZones
  FirstInner,  // negative, or not below the edge
  Opening,     // not positive, or higher than the mirror's radius
  NoSurface,   // the desired conic does not reach the mirror's edge
  TooLarge,    // the zone radii or readings overflow
  Crowded,     // a zone's windows, a bridge of card from their neighbours, have no room
};

MaskFault CheckMaskRequest(const MaskRequest& m);

// The outer radius of zone k of N zones of equal area between radius X and
// the edge r: sqrt(X^2 + (r^2 - X^2) k / N).  Zone k's inner radius is the
// outer radius of zone k - 1, zone 1's is X.
double ZoneEdge(double X, double r, int k, int N);

// The odd count nearest to the diameter in inches (the higher of two as
// near), at least 3 and at most MaxZones.
int SuggestedZones(double Diam, int Unit);

// A third of the mirror's radius.
double DefaultOpening(double Diam);

// The knife-edge reading of a perfect conic of constant K and radius of
// curvature R at zone radius h, from the centre of curvature: where the
// normal at h meets the axis (NormalAberration), which the reduction reads
// directly for a moving source and as twice that for a fixed one.
// Positive away from the mirror; the unit is that of h and R.
double PerfectReading(double h, double K, double R, int Moving);

// The new test of a checked request: its mirror, an inner and outer radius
// mask of equal-area zones (each zone's radii those of its windows, which
// keep the whole zone unless bridges narrow it: see LayMaskWindows), a
// fixed source and one set of readings at zero.
void DescribeMaskTest(const MaskRequest& m, TestDescription& d);

// One window of a zone: the part of the annulus inner..outer between the
// chords at heights low..high (from the horizontal diameter, upwards), on
// one side of the vertical diameter and at least x0 from it.  Lengths in the
// test's unit.
struct MaskWindow {
  int zone = 0;
  int side = 1;  // +1 right of the centre, -1 left
  double inner = 0, outer = 0;
  double low = 0, high = 0;
  double x0 = 0;
};

struct MaskLayout {
  bool alternating = false;  // odd zones' windows above the centre, even zones' below
  double bridge = 0;         // the card between openings, test's unit
  std::vector<MaskWindow> windows;  // zone by zone, left then right
};

// The windows of zones 1..Nmask of t (inner and outer radii in Mask[z][0..1])
// with openings of half-height `opening` and `bridge` of card between any
// two (both in the test's unit).  A strip of card half a bridge either side
// of the vertical diameter parts each zone's two windows.  Where the
// openings stay at least MinWindowMm high above a bridge along the
// horizontal diameter, the zones' windows lie above and below it in turn,
// keeping each zone's whole width; else every window spans -opening to
// +opening and neighbouring zones give up half a bridge each of their
// width.  Windows of the same band closer than a bridge (a zone between
// them narrower than one) give up what is missing, half each.
MaskLayout LayMaskWindows(const TestDescription& t, double opening, double bridge);

// The least height of an alternating window, millimetres.
constexpr double MinWindowMm = 2.0;

// A window's outline, from the centre, y upwards: a start point, then lines
// and arcs (about the centre, each less than a half circle) to each next
// point; it closes back to the start.  Empty for a window with no area.
struct OutlineStep {
  bool arc = false;
  double radius = 0;
  bool clockwise = false;  // the arc's sense, seen with y upwards
  double x = 0, y = 0;
};
std::vector<OutlineStep> WindowOutline(const MaskWindow& w);


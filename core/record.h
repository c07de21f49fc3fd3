// The parts of the state of Velmar, one test at a time, each saying what it
// is.
//
// The test description is what a test file stores; the reduction holds the
// values derived from it; the screen state holds what the screens keep
// between keys; the folder the test files the session found.  The analysis
// reads the description and writes only the reduction.  The session
// (core/session.h) holds one of each.  All tables have fixed sizes; nothing
// here is allocated.  Zone arrays are indexed by zone number 1..15 (row 0
// unused), data sets by 0..NKE-1, profile arrays by point 0..Npoint.
#pragma once

#include <cstdint>

#include "core/screen.h"

// A screen rectangle with its colours.  MakeTextBox guarantees
// x2 = x1 + 8*N + 8 and y2 = y1 + 14 for a box made for N characters.
struct box {
  int x1, y1;  // top-left corner, pixels
  int x2, y2;  // bottom-right corner, pixels
  int b;       // fill colour
  int f;       // frame colour
  int t;       // text colour
};

// An integer screen point.
struct ivect {
  int i;  // column
  int j;  // row
};

// Fixed values: nothing writes them.
constexpr int Npoint = 100;          // intervals of the radial profile
constexpr double pi = 3.1415926;     // the stored value of pi every computation uses
constexpr double lambda = 0.00055;   // wavelength of the test light, mm (550 nm)
constexpr double MmPerInch = 25.4;   // lengths typed in inches are converted by it
constexpr int MaxZones = 15;         // zone rows of a test
constexpr int MaxSets = 4;           // sets of readings of a test
constexpr int mesloc = 430;          // screen row of the prompt line

constexpr int NameLen = 80;   // capacity of a file name, terminator included
constexpr int MaxVlm = 200;   // entries of the load panel's name table

// What a test file stores and the setup and readings panels edit.  Lengths
// are in the unit chosen by Unit.
struct TestDescription {
  int Nmask = 0;              // zones in use, 2..15 once the mask check passes
  int Mtype2 = 0;             // 0 effective radii entered, 1 inner and outer radii
  int Unit = 0;               // 1 inches, 0 millimetres
  int Moving = 0;             // 1 moving light source, 0 fixed
  double RoC = 0;             // measured radius of curvature
  double Diam = 0;            // optical diameter
  double Def = 0;             // desired conic constant (0 sphere, -1 paraboloid)
  double Mask[16][3] = {};    // [z][0] inner or effective, [z][1] outer, [z][2] effective (derived)
  int NKE = 0;                // data sets of readings in use, 1..4
  double KEdata[16][6] = {};  // [z][k] reading of zone z in set k+1; columns 4, 5 unused
};

// A length typed in the test's unit, in millimetres.
inline double LengthMm(const TestDescription& d, double length) {
  return d.Unit != 0 ? length * MmPerInch : length;
}

// The reduction: values derived from the description, never stored.
struct Reduction {
  double KE[16] = {};       // mean reading per zone, test's unit
  double X[20] = {};        // effective radii in mm: [0] centre, [Nmask+1] edge
  double Y[20] = {};        // mean readings in mm, halved for a fixed source
  double Xpoint[105] = {};  // profile radius of point i, mm
  double Zpoint[105] = {};  // reconstructed surface height at point i, mm
  double dz[105] = {};      // surface error at point i against the reference, min 0, mm
  double dzmin = 0;         // smallest error before the shift, mm
  double dzmax = 0;         // peak-to-valley surface error, at least 9.9e-05 mm
  double TE[105] = {};      // normalised transverse error, points 1..Npoint; TE[0] stays 0
  double TEmax = 0;         // largest |TE|
  double WRMS = 0;          // weighted RMS wavefront error, waves
  double WaveRating = 0;    // P-V surface error as 1/N wave, held as N
  double Strehl = 0;        // Strehl ratio
  double EER = 0;           // encircled energy ratio
  double Bessel[1005] = {}; // pi*J0(2*pi*n/100) for n = 0..1000; 1001..1004 stay 0
};

// The platform's rand as this program has it: the C standard's example
// generator, never seeded, so every run draws the same sequence on every
// platform.
class SpotRand {
 public:
  // The next number of the sequence, 0..32767.
  int next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ / 65536u) % 32768u);
  }

 private:
  std::uint32_t state_ = 1;
};

// What the simulated views' screen keeps between keys and visits: lengths
// in the test's unit.
struct ViewsState {
  char placed_for[NameLen] = {};  // the test the station was placed for; empty before
  int placed_unit = -1;           // and its unit then
  bool ideal = false;             // the desired conic, else the measured surface
  bool grating = false;           // a Ronchi grating, else the knife edge
  bool card = false;              // the Couder mask card in front of the mirror
  int lines = 100;                // the grating's lines per inch
  double station = 0;
  double knife = 0;
  double step = 0;                // of the station
  int note = 0;                   // the screen's note until the next key, 0 none
};

// What the screens keep between keys.
struct ScreenState {
  // The current plot area and the data window mapped onto it.
  ivect Scrn1 = {};         // top-left corner of the plot area
  ivect Scrn2 = {};         // bottom-right corner of the plot area
  double PlotXmin = 0, PlotXmax = 0, PlotYmin = 0, PlotYmax = 0;

  // Cell boxes of the two tables: L at rest, H being edited, E shown only.
  box MaskBoxL[16][3] = {};
  box MaskBoxH[16][3] = {};
  box MaskBoxE[16][3] = {};
  box KEBoxL[16][5] = {};
  box KEBoxH[16][5] = {};
  box KEBoxE[16] = {};

  char Fname[NameLen] = {};  // the test file in hand, with its extension; empty before one
  int Modified = 0;          // 1 once the test in memory differs from its file
  int Nprec = 0;             // significant digits shown in the panels (5 from start-up)

  Navigation nav;            // the screen shown and the one to show next
  SpotRand stars;            // the start angles of F7's rings: each visit draws on
  ViewsState views;          // the simulated views' station, knife and choices
};

// The folder the session works in (the working folder: every name is
// relative to it): the test files the load panel found there.
struct Folder {
  char vlmname[MaxVlm][NameLen] = {}; // [0] "NEWFILE", [1..Nvlmfiles] names found
  int Nvlmfiles = 0;                  // names in vlmname, entry 0 not counted; at most 199
};

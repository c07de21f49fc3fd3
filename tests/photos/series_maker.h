// Test support: photograph series made by the simulated views through a
// camera with faults, as a tester's folder holds them.
#pragma once

#include <string>
#include <vector>

#include "tests/support/record.h"
#include "tests/photos/camera.h"

struct SeriesCase {
  const char* name;
  TestRecord (*test)();
  int size = 512;          // of the views, pixels a side
  CameraFaults faults;
  Shot shot;
  double drift = 0;        // the exposure's scatter from station to station, a share
  bool dial = false;       // each station off its written position by up to half the resolution
  bool card = false;       // the mask card in the photographs
  unsigned seed = 1;
};

struct MadeStation {
  std::string file;
  double written = 0;   // the position positions.csv gives
  std::string bytes;
};

struct MadeSeries {
  std::string open;       // the open photograph's bytes, file "open.png" or "open.jpg"
  std::string open_file;
  std::vector<MadeStation> stations;
  double resolution = 0;  // of the written positions
  std::string positions;  // positions.csv's text
};

// The series of c: the views at the stations round every zone's null.
MadeSeries MakeSeries(const SeriesCase& c);

// The series the reader is checked on: each camera fault, both sources,
// both units, maskless and through a card.
std::vector<SeriesCase> SeriesCases();

// Writes the series' files and positions.csv into folder `dir` (made if need be).
void WriteSeries(const MadeSeries& s, const std::string& dir);

// The tests of the cases: a paraboloid of 8 inches at f/4 (moving, mm), the
// same in inches with a fixed source, and with a mask of inner and outer radii.
TestRecord ParaboloidMmMoving();
TestRecord ParaboloidMmFixed();
TestRecord ParaboloidInchFixed();
TestRecord ParaboloidInchMoving();
TestRecord CardMmMoving();
TestRecord CardInchFixed();

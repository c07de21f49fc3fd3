// A series of photographs as positions.csv lists it: one photograph per
// knife station, with the carriage reading it was taken at, and the open
// photograph (the knife withdrawn).
#pragma once

#include <string>
#include <vector>

// The list's file name within the series' folder.
constexpr const char* PositionsFile = "positions.csv";

struct Station {
  std::string file;  // a plain name within the series' folder
  double position = 0;  // the carriage reading, in the test's unit
  int line = 0;  // of positions.csv
};

struct SeriesList {
  std::string open;  // the open photograph's file
  std::vector<Station> stations;  // in the order of the list
  // The finest step the positions are written to (0.01 for "12.35"): the
  // resolution of the carriage's scale as the tester read it.
  double resolution = 0;
};

// Reads positions.csv: a header "file,position", then one row per
// photograph, its position a number or "open"; blank lines are skipped, a
// field may be quoted.  False with `error` naming the line and what is
// wrong with it, or what the list lacks (no open photograph, fewer than two
// stations).
bool ParsePositions(const std::string& text, SeriesList& out, std::string* error);

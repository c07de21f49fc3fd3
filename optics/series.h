// A series of knife-edge views at stations around every zone's null, with
// the open view, as a tester photographs it for the photo reader.
//
//   OpticalTest t;  PrepareOptics(test, SurfaceChoice{}, &t);
//   ViewSettings v;  v.size = 1024;  v.mask = true;    // what every view shares
//   Series s = RenderSeries(t, v);   // s.open, s.views[k].position, s.views[k].image
#pragma once

#include <vector>

#include "core/image.h"
#include "optics/mirror.h"
#include "optics/view.h"

struct SeriesView {
  double position = 0;  // the station, test's unit
  LinearImage image;
};

struct Series {
  LinearImage open;  // the knife withdrawn
  std::vector<SeriesView> views;  // in order of station
};

// Stations either side of each zone's null, on the grid of its step.
constexpr int SeriesStationsPerSide = 4;

// The stations of a series, ascending: for each zone, the SeriesStationsPerSide
// grid stations below and above its null and the one nearest it, on a grid of
// 1, 2 or 5 times a power of ten in the test's unit, the finest such step that
// keeps the outermost stations within the range where the zone's two halves
// still differ in brightness (so every view holds the balance a reader fits).
// Each station is the nearest double to its decimal.
std::vector<double> SeriesStations(const OpticalTest& t, const ViewSettings& v);

// The open view and the knife views at SeriesStations, all with v's
// surface, source, mask, knife position and size.
Series RenderSeries(const OpticalTest& t, const ViewSettings& v);

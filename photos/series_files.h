// A series' folder read from the disk: positions.csv, the open photograph
// decoded whole, every station's photograph decoded in parallel threads,
// only the rows and columns the mirror's disc covers, and the null reader
// run over them.  The native program's own; the page decodes with the
// browser and calls ReadSeries (photos/reader.h).
#pragma once

#include <string>
#include <vector>

#include "core/image.h"
#include "photos/reader.h"
#include "photos/series.h"

struct FolderSeries {
  SeriesList list;
  std::vector<double> positions;  // of the stations, in the list's order
  LinearImage open;               // the open photograph, whole
  SeriesResult result;            // error names what is wrong with the series
};

// The most threads that decode a series at once.
constexpr int MostDecodeThreads = 8;

// Reads the series in folder `dir` against test `test`.  Whatever is wrong
// (no positions.csv, a photograph missing or no image, of another size than
// the open one, no disc, a zone's null outside the stations) is told in
// out->result.error, naming the file, the line or the zone.
void ReadSeriesFolder(const std::string& dir, const TestDescription& test, FolderSeries* out);

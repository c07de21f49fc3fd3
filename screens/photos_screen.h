// Alt+P: the photo reader's results.  The photo series at hand (in the
// native program, the folders of the working folder that hold a
// positions.csv) are listed; Enter reads the chosen one against the test
// in hand and lists its zones' readings, sigmas and stations; a digit puts
// the readings into that set of the test, as if typed on F3.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/record.h"
#include "photos/reader.h"

// Where the screen finds series: their names, and the reading of one
// against a test.  Either may be empty (no series at hand).
struct PhotoSeriesSource {
  std::function<std::vector<std::string>()> list;
  std::function<SeriesResult(const std::string& name, const TestDescription& test)> read;
};

// The most series the list shows.
constexpr int MostSeriesListed = 12;

// Shows the screen until a key leads away from it (s.nav.next set).
void PhotosScreen(TestDescription& d, ScreenState& s, const PhotoSeriesSource& source);

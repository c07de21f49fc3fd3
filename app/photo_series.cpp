/*
 * Supplies the two functions of a photo series source, one listing the folders that hold a
 * PositionsFile and one reading a named folder against a test, or takes the page's source under
 * Emscripten.
 */
#include "app/photo_series.h"

#include <algorithm>

#include "platform/disk.h"

#ifndef __EMSCRIPTEN__
#include "photos/series_files.h"
#endif

PhotoSeriesSource PhotoSeriesAtHand() {
  PhotoSeriesSource source;
#ifndef __EMSCRIPTEN__
  source.list = [] {
    std::vector<std::string> entries, names;
    ListFolder(".", &entries);
    for (const std::string& e : entries)
      if (LookAt(e.c_str()).kind == FileKind::Folder &&
          LookAt((e + "/" + PositionsFile).c_str()).kind == FileKind::Regular)
        names.push_back(e);
    // Without this the names would keep whatever order ListFolder gives.
    std::sort(names.begin(), names.end());
    return names;
  };
  source.read = [](const std::string& name, const TestDescription& test) {
    FolderSeries series;
    ReadSeriesFolder(name, test, &series);
    return series.result;
  };
#else
  source = PageSeriesAtHand();
#endif
  return source;
}

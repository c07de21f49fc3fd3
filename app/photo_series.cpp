#include "app/photo_series.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include "photos/series_files.h"
#endif

PhotoSeriesSource PhotoSeriesAtHand() {
  PhotoSeriesSource source;
#ifndef __EMSCRIPTEN__
  source.list = [] {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
      std::error_code e;
      if (it->is_directory(e) && std::filesystem::is_regular_file(it->path() / PositionsFile, e))
        names.push_back(it->path().filename().string());
    }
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

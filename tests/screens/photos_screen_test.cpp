// Alt+P as the user meets it: the replay tool in a folder with a test and a
// photo series made by the simulated views; the screen's table and the
// readings it puts into the test read back from the shots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "files/testfile.h"
#include "optics/mirror.h"
#include "tests/photos/series_maker.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/png.h"

namespace {

void ShowShot(const std::string& path) {
  std::vector<int> indices = read_png_indices(path);
  ASSERT_EQ(indices.size(), static_cast<std::size_t>(ScreenW * ScreenH)) << path;
  for (int y = 0; y < ScreenH; y++)
    for (int x = 0; x < ScreenW; x++) framebuffer().px[y][x] = static_cast<std::uint8_t>(indices[y * ScreenW + x]);
}

SeriesCase Small() {
  SeriesCase c = SeriesCases()[0];
  c.size = 256;
  return c;
}

TEST(PhotosScreen, ListsTheSeriesReadsItAndPutsTheReadingsIntoASet) {
  const SeriesCase c = Small();
  // (Made before the shots are shown: a record's start-up clears the screen.)
  const TestRecord test = c.test();
  const std::vector<double> nulls = ViewNulls(c);
  std::string dir = make_temp_dir();
  WriteBytes(dir + "/para.vlm", TestFileText(test));
  WriteSeries(MakeSeries(c), dir + "/series");
  const std::string keys =
      "Space Up \"para\" Enter A-p shot list Enter shot read \"3\" shot three \"2\" shot put F3 shot readings";
  ASSERT_EQ(run_replay(dir, keys), "waiting\n");

  ShowShot(dir + "/list.png");
  EXPECT_TRUE(shows_anywhere("<Alt+P> Photo Reader"));
  EXPECT_TRUE(shows_anywhere("> series"));

  ShowShot(dir + "/read.png");
  EXPECT_TRUE(shows_anywhere("series: rings of the face"));
  for (int z = 1; z <= test.Nmask; z++) {
    char row[64];
    // The reading to a tenth of a micrometre: within a micrometre of the null.
    bool near = false;
    for (long tenth = std::lround(nulls[z - 1] * 1e4) - 10; tenth <= std::lround(nulls[z - 1] * 1e4) + 10 && !near; tenth++) {
      std::snprintf(row, sizeof row, "%d %8.3f %9.4f", z, test.Mask[z][0], tenth / 1e4);
      near = shows_anywhere(row);
    }
    EXPECT_TRUE(near) << "zone " << z << ": no reading within 0.001 mm of " << nulls[z - 1] ;
  }

  ShowShot(dir + "/three.png");
  EXPECT_TRUE(shows_anywhere("The test has 1 set: the readings replace one or"));
  ShowShot(dir + "/put.png");
  EXPECT_TRUE(shows_anywhere("The readings are set 2 of para.vlm now: F3 shows"));

  // F3: set 1 as it was, the photographs' readings as set 2, to the
  // panel's five significant digits.
  ShowShot(dir + "/readings.png");
  for (int z = 1; z <= test.Nmask; z++) {
    bool near = false;
    for (long tenth = std::lround(nulls[z - 1] * 1e4) - 10; tenth <= std::lround(nulls[z - 1] * 1e4) + 10 && !near; tenth++)
      near = shows_anywhere(g(tenth / 1e4, 5));
    EXPECT_TRUE(near) << "zone " << z << ": set 2 shows no reading within 0.001 mm of " << nulls[z - 1];
    EXPECT_TRUE(shows_anywhere(g(test.KEdata[z][0], 5))) << "zone " << z;
  }
  EXPECT_TRUE(shows_anywhere("Set 2"));
}

}  // namespace

#include "photos/reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "optics/mirror.h"
#include "optics/series.h"
#include "photos/decode.h"
#include "photos/series_files.h"
#include "tests/photos/camera.h"
#include "tests/photos/series_maker.h"
#include "tests/support/files.h"
#include "tests/support/records.h"

namespace {

// The made series as the reader takes it: each photograph decoded, with its
// written position and file name.  False, with the decoder's message in
// error, when one cannot be decoded.
bool DecodeMade(const MadeSeries& made, DecodedSeries& series, std::string& error) {
  Photo photo;
  if (!DecodePhoto(made.open, photo, &error)) return false;
  series.open = std::move(photo.image);
  for (const MadeStation& s : made.stations) {
    if (!DecodePhoto(s.bytes, photo, &error)) return false;
    series.photos.push_back(std::move(photo.image));
    series.positions.push_back(s.written);
    series.names.push_back(s.file);
  }
  series.resolution = made.resolution;
  return true;
}

class ReadsSeries : public ::testing::TestWithParam<SeriesCase> {};

// Every zone within a few thousandths of a millimetre of the views' null
// (plus the positions' resolution), the series' RMS error at most 0.003 mm,
// and every sigma covering its zone's error.
TEST_P(ReadsSeries, WithinThousandthsOfTheViewsNulls) {
  const SeriesCase& c = GetParam();
  const TestRecord test = c.test();
  const MadeSeries made = MakeSeries(c);
  DecodedSeries series;
  std::string error;
  ASSERT_TRUE(DecodeMade(made, series, error)) << error;
  SeriesResult r = ReadSeries(test, series);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.reading.card, c.card);

  const std::vector<double> nulls = ViewNulls(c);
  ASSERT_EQ(r.reading.zones.size(), nulls.size());
  const double mm = test.Unit != 0 ? MmPerInch : 1;
  const double allowed = (test.Moving != 0 ? 0.004 : 0.008) + made.resolution * mm;
  double sum2 = 0, worst = 0, worst_ratio = 0;
  for (const ZoneReading& z : r.reading.zones) {
    double error_mm = (z.reading - nulls[z.zone - 1]) * mm, sigma_mm = z.sigma * mm;
    EXPECT_EQ(z.status, ZoneStatus::Read) << "zone " << z.zone;
    EXPECT_LE(std::fabs(error_mm), allowed) << "zone " << z.zone << ": read " << z.reading << ", the views' null "
                                             << nulls[z.zone - 1] << ", sigma " << z.sigma;
    // An honest sigma: the error within three of them, and no sigma so
    // wide that it says nothing.
    EXPECT_LE(std::fabs(error_mm), 3 * sigma_mm) << "zone " << z.zone << ": error " << error_mm << " mm";
    EXPECT_LT(sigma_mm, 0.01) << "zone " << z.zone;
    EXPECT_GE(z.stations, 2) << "zone " << z.zone;
    sum2 += error_mm * error_mm;
    worst = std::max(worst, std::fabs(error_mm));
    worst_ratio = std::max(worst_ratio, std::fabs(error_mm) / sigma_mm);
  }
  double rms = std::sqrt(sum2 / r.reading.zones.size());
  EXPECT_LE(rms, 0.003);
  // The figures for the record of the reader's accuracy.
  std::printf("[ figures  ] %-24s max error %.4f mm, RMS %.4f mm, largest error / sigma %.2f\n", c.name, worst, rms,
              worst_ratio);
}

INSTANTIATE_TEST_SUITE_P(Photos, ReadsSeries, ::testing::ValuesIn(SeriesCases()),
                         [](const ::testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

// The folder read from the disk (each station's box alone decoded, on
// threads) and the series decoded whole and handed over, as the page
// hands it, give the same readings to the last bit.
TEST(ReadSeries, GivesTheFoldersReadingsFromThePhotographsWhole) {
  for (const SeriesCase& c : {SeriesCases()[1], SeriesCases()[6]}) {
    const MadeSeries made = MakeSeries(c);
    std::string dir = make_temp_dir();
    WriteSeries(made, dir);
    FolderSeries folder;
    ReadSeriesFolder(dir, c.test(), &folder);
    ASSERT_TRUE(folder.result.ok()) << c.name << ": " << folder.result.error;
    DecodedSeries series;
    std::string error;
    ASSERT_TRUE(DecodeMade(made, series, error)) << error;
    series.resolution = folder.list.resolution;
    SeriesResult whole = ReadSeries(c.test(), series);
    ASSERT_TRUE(whole.ok()) << whole.error;
    ASSERT_EQ(whole.reading.zones.size(), folder.result.reading.zones.size());
    for (std::size_t k = 0; k < whole.reading.zones.size(); k++) {
      EXPECT_EQ(whole.reading.zones[k].reading, folder.result.reading.zones[k].reading) << c.name << " zone " << k + 1;
      EXPECT_EQ(whole.reading.zones[k].sigma, folder.result.reading.zones[k].sigma) << c.name << " zone " << k + 1;
    }
    EXPECT_EQ(whole.reading.disc.radius, folder.result.reading.disc.radius);
  }
}

// A photograph of another size than the open one is named, not read.
TEST(ReadSeries, RefusesPhotographsOfAnotherSize) {
  SeriesCase c = SeriesCases()[0];
  const MadeSeries made = MakeSeries(c);
  DecodedSeries series;
  std::string error;
  ASSERT_TRUE(DecodeMade(made, series, error)) << error;
  series.photos[2] = LinearImage(series.open.width + 1, series.open.height);
  SeriesResult r = ReadSeries(c.test(), series);
  EXPECT_EQ(r.error, made.stations[2].file + " is " + std::to_string(series.open.width + 1) + " x " +
                         std::to_string(series.open.height) + " pixels, the open photograph " +
                         std::to_string(series.open.width) + " x " + std::to_string(series.open.height) +
                         ": the photographs of a series are all of one size");
}

}  // namespace

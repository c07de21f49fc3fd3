#include "photos/reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "optics/mirror.h"
#include "optics/series.h"
#include "photos/decode.h"
#include "tests/photos/camera.h"
#include "tests/photos/series_maker.h"
#include "tests/support/records.h"

namespace {

// What the simulated views show.  Maskless, each zone balances at the
// station where its effective radius sends its light to the axis at the
// knife.  Through a card, where the light of the zone's left opening
// equals its right one's: a plain reader of the views without any camera,
// the line through the two stations either side of the change of sign and
// their outer neighbours.
std::vector<double> ViewNulls(const SeriesCase& c) {
  const TestRecord t = c.test();
  OpticalTest o;
  EXPECT_EQ(PrepareOptics(t, SurfaceChoice{}, &o), OpticsFault::None);
  std::vector<double> nulls;
  for (int z = 1; z <= o.zones; z++) nulls.push_back(ZoneNull(o, z));
  if (!c.card) return nulls;
  ViewSettings v;
  v.size = 1024;
  v.mask = true;
  Series s = RenderSeries(o, v);
  const double centre = v.size / 2.0, mm_per_pixel = o.rim / (0.45 * v.size);
  // Each pixel's zone, by the side it lies on: 2 z for the left, 2 z + 1 the right.
  std::vector<int> side_of(s.open.pixels.size(), -1);
  for (int j = 0; j < v.size; j++)
    for (int i = 0; i < v.size; i++) {
      double x = i + 0.5 - centre, y = centre - j - 0.5, h = std::hypot(x, y) * mm_per_pixel;
      for (int z = 1; z <= o.zones; z++)
        if (h >= o.inner[z] && h < o.outer[z] && s.open.at(i, j) >= 0.5f) side_of[std::size_t(j) * v.size + i] = 2 * z + (x >= 0);
    }
  std::vector<std::vector<double>> light(s.views.size(), std::vector<double>(2 * o.zones + 2, 0));
  for (std::size_t k = 0; k < s.views.size(); k++)
    for (std::size_t p = 0; p < side_of.size(); p++)
      if (side_of[p] >= 0) light[k][side_of[p]] += s.views[k].image.pixels[p];
  for (int z = 1; z <= o.zones; z++) {
    std::vector<double> balance;
    for (std::size_t k = 0; k < s.views.size(); k++) balance.push_back(light[k][2 * z] - light[k][2 * z + 1]);
    double null = NAN, nearest = INFINITY;
    for (std::size_t k = 2; k + 1 < balance.size(); k++) {
      if ((balance[k - 1] < 0) == (balance[k] < 0)) continue;
      double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
      for (std::size_t i = k - 2; i <= k + 1; i++) {
        double x = s.views[i].position;
        n += 1, sx += x, sy += balance[i], sxx += x * x, sxy += x * balance[i];
      }
      double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), at = (sx - sy / slope) / n;
      if (std::fabs(at - nulls[z - 1]) < nearest) nearest = std::fabs(at - nulls[z - 1]), null = at;
    }
    nulls[z - 1] = null;
  }
  return nulls;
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
  Photo photo;
  ASSERT_TRUE(DecodePhoto(made.open, photo, &error)) << error;
  series.open = std::move(photo.image);
  for (const MadeStation& s : made.stations) {
    ASSERT_TRUE(DecodePhoto(s.bytes, photo, &error)) << error;
    series.photos.push_back(std::move(photo.image));
    series.positions.push_back(s.written);
  }
  series.resolution = made.resolution;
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

// A photograph of another size than the open one is named, not read.
TEST(ReadSeries, RefusesPhotographsOfAnotherSize) {
  SeriesCase c = SeriesCases()[0];
  const MadeSeries made = MakeSeries(c);
  DecodedSeries series;
  std::string error;
  Photo photo;
  ASSERT_TRUE(DecodePhoto(made.open, photo, &error)) << error;
  series.open = photo.image;
  for (const MadeStation& s : made.stations) {
    ASSERT_TRUE(DecodePhoto(s.bytes, photo, &error)) << error;
    series.photos.push_back(photo.image);
    series.positions.push_back(s.written);
    series.names.push_back(s.file);
  }
  series.photos[2] = LinearImage(series.open.width + 1, series.open.height);
  SeriesResult r = ReadSeries(c.test(), series);
  EXPECT_EQ(r.error, made.stations[2].file + " is " + std::to_string(series.open.width + 1) + " x " +
                         std::to_string(series.open.height) + " pixels, the open photograph " +
                         std::to_string(series.open.width) + " x " + std::to_string(series.open.height) +
                         ": the photographs of a series are all of one size");
}

}  // namespace

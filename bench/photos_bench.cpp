// The photo reader on a phone's series: 12-megapixel JPEGs (4000 x 3000,
// colour, 4:2:0), the open photograph and 16 stations, the mirror's disc
// 2700 pixels across.  The reading of the folder as `velmar photos` reads
// it (the open photograph whole, the stations in parallel threads, only the
// rows and columns the disc covers), and beside it every photograph
// decoded whole, one after another, then read.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "optics/series.h"
#include "optics/view.h"
#include "photos/decode.h"
#include "photos/series_files.h"

namespace {

constexpr int FrameW = 4000, FrameH = 3000, Stations = 16;

// A 250 mm f/4.5 paraboloid, moving source, two zones at 60 and 110 mm.
TestDescription Mirror() {
  TestDescription t;
  t.Nmask = 2;
  t.Mtype2 = 0;
  t.Unit = 0;
  t.Moving = 1;
  t.RoC = 2250;
  t.Diam = 250;
  t.Def = -1;
  t.NKE = 1;
  const double h[3] = {0, 60, 110};
  for (int z = 1; z <= 2; z++) {
    t.Mask[z][0] = h[z];
    t.KEdata[z][0] = 10 + h[z] * h[z] / (2 * 2250);
  }
  t.Mask[1][2] = 60;
  t.Mask[2][2] = 110;
  return t;
}

// The view in the middle of a phone's frame, a little noise, as a colour
// JPEG of quality 90 (the light mostly in the red channel).
std::string Jpeg(const LinearImage& view, unsigned seed) {
  std::vector<unsigned char> rgb(std::size_t(FrameW) * FrameH * 3, 0);
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, 0.004);
  const int ox = (FrameW - view.width) / 2, oy = (FrameH - view.height) / 2;
  for (int y = 0; y < FrameH; y++)
    for (int x = 0; x < FrameW; x++) {
      int vx = x - ox, vy = y - oy;
      double light = vx >= 0 && vy >= 0 && vx < view.width && vy < view.height ? 0.8 * view.at(vx, vy) : 0;
      light = std::max(0.0, light + noise(random));
      unsigned char* p = &rgb[(std::size_t(y) * FrameW + x) * 3];
      p[0] = LinearToSrgb8(light * 0.8);
      p[1] = LinearToSrgb8(light * 0.15);
      p[2] = LinearToSrgb8(light * 0.05);
    }
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  tjCompress2(tj, rgb.data(), FrameW, 0, FrameH, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0);
  std::string bytes(reinterpret_cast<char*>(jpeg), size);
  tjFree(jpeg);
  tjDestroy(tj);
  return bytes;
}

// The series' folder, made once.
const std::string& SeriesFolder() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/velmar-photos-bench-XXXXXX";
    std::string d = mkdtemp(tmpl);
    OpticalTest t;
    PrepareOptics(Mirror(), SurfaceChoice{}, &t);
    ViewSettings v;
    v.size = 3000;
    std::vector<double> stations = SeriesStations(t, v);
    while (int(stations.size()) > Stations) stations.erase(stations.size() % 2 ? stations.begin() : stations.end() - 1);
    std::string list = "file,position\nopen.jpg,open\n";
    ViewSettings open = v;
    open.kind = ViewKind::Open;
    auto write = [&](const std::string& name, const std::string& bytes) {
      std::ofstream(d + "/" + name, std::ios::binary) << bytes;
    };
    write("open.jpg", Jpeg(RenderView(t, open), 1));
    for (std::size_t k = 0; k < stations.size(); k++) {
      ViewSettings knife = v;
      knife.station = stations[k];
      char name[32], position[32];
      std::snprintf(name, sizeof name, "IMG_%04zu.jpg", k + 1);
      std::snprintf(position, sizeof position, "%.3f", stations[k]);
      write(name, Jpeg(RenderView(t, knife), unsigned(k + 2)));
      list += std::string(name) + "," + position + "\n";
    }
    write("positions.csv", list);
    return d;
  }();
  return dir;
}

void ReadPhoneSeries(benchmark::State& state) {
  const std::string& dir = SeriesFolder();
  const TestDescription test = Mirror();
  for (auto _ : state) {
    FolderSeries series;
    ReadSeriesFolder(dir, test, &series);
    if (!series.result.ok()) state.SkipWithError(series.result.error.c_str());
    benchmark::DoNotOptimize(series.result.reading.zones.data());
  }
  state.counters["photographs"] = Stations + 1;
}
BENCHMARK(ReadPhoneSeries)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The same series with every photograph decoded whole on one thread, then
// read: what the parallel, cropped decoding saves.
void ReadPhoneSeriesWholeOneThread(benchmark::State& state) {
  const std::string& dir = SeriesFolder();
  const TestDescription test = Mirror();
  auto bytes_of = [&](const std::string& name) {
    std::ifstream f(dir + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  };
  for (auto _ : state) {
    SeriesList list;
    std::string error;
    ParsePositions(bytes_of(PositionsFile), list, &error);
    DecodedSeries series;
    auto decode = [&](const std::string& name) {
      Photo photo;
      DecodePhoto(bytes_of(name), photo, &error);
      return photo.image;
    };
    series.open = decode(list.open);
    for (const Station& s : list.stations) {
      series.photos.push_back(decode(s.file));
      series.positions.push_back(s.position);
    }
    series.resolution = list.resolution;
    SeriesResult r = ReadSeries(test, series);
    if (!r.ok()) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.reading.zones.data());
  }
}
BENCHMARK(ReadPhoneSeriesWholeOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

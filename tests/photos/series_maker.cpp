/*
 * Makes whole series of knife-edge photographs from simulated views and works out the nulls a
 * reader should find in them. A case's record is turned into optics, which give the stations; each
 * station's view is rendered, passed through the camera's faults and encoded, and its position is
 * written both as text for positions.csv and as a number. The expected nulls come from the same
 * optics but bypass the camera, so noise, rotation and encoding count against the reader alone.
 * All randomness flows from the case's seed, so a case can be made again alike.
 */
#include "tests/photos/series_maker.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "optics/mirror.h"
#include "optics/series.h"
#include "optics/view.h"
#include "tests/support/records.h"

namespace {

// A paraboloid of radius R and diameter D (mm), readings near 5 plus each
// zone's null shift, in the unit asked for.
TestRecord paraboloid(int unit, int moving, bool radii) {
  // The geometry is worked out in millimetres and scaled by k only when stored, so the inch and
  // millimetre records describe the same mirror.
  const double R = 1600, D = 200;
  TestRecord t = perfect(R, D);
  const double k = unit != 0 ? 1 / MmPerInch : 1;
  t.Unit = unit;
  t.Moving = moving;
  t.RoC = R * k;
  t.Diam = D * k;
  t.Mtype2 = radii ? 1 : 0;
  for (int z = 1; z <= t.Nmask; z++) {
    double inner = (z - 1) * D / 2 / t.Nmask, outer = z * D / 2 / t.Nmask;
    // With radii the zone's effective radius is the root mean square of its edges: edges 30 and 40
    // give sqrt(1250), about 35.36. Otherwise it is the middle of the zone, stored alone with 0 as
    // the second value.
    double h = radii ? std::sqrt((inner * inner + outer * outer) / 2) : (z - 0.5) / t.Nmask * D / 2;
    t.Mask[z][0] = (radii ? inner : h) * k;
    t.Mask[z][1] = radii ? outer * k : 0;
    // A fixed source doubles the shift: h = 80 gives 6400 / 3200 = 2 mm, so the reading is 7 with
    // a moving source and 9 with a fixed one.
    t.KEdata[z][0] = (5 + h * h / (2 * R) * (moving ? 1 : 2)) * k;
  }
  return t;
}

// The decimals a position is written with at resolution `step`.
int decimals_of(double step) { return std::max(0, int(std::lround(-std::log10(step)))); }

// The coarsest power of ten on which every station lies.
double resolution_of(const std::vector<double>& stations) {
  // Stations 5 and 5.25 fail at 1 and 0.1 and pass at 0.01, which decimals_of turns into 2 places.
  // The tolerance is a share of the step, since neither the division nor the steps are exact in
  // binary.
  for (double step = 1; step > 1e-7; step /= 10) {
    bool all = true;
    for (double s : stations) all = all && std::fabs(s / step - std::round(s / step)) < 1e-6;
    if (all) return step;
  }
  return 1e-7;
}

}  // namespace

TestRecord ParaboloidMmMoving() { return paraboloid(0, 1, false); }
TestRecord ParaboloidMmFixed() { return paraboloid(0, 0, false); }
TestRecord ParaboloidInchFixed() { return paraboloid(1, 0, false); }
TestRecord ParaboloidInchMoving() { return paraboloid(1, 1, false); }
TestRecord CardMmMoving() { return paraboloid(0, 1, true); }
TestRecord CardInchFixed() { return paraboloid(1, 0, true); }

MadeSeries MakeSeries(const SeriesCase& c) {
  const TestRecord test = c.test();
  OpticalTest o;
  if (PrepareOptics(test, SurfaceChoice{}, &o) != OpticsFault::None) throw std::runtime_error("no optics");
  ViewSettings v;
  v.size = c.size;
  v.mask = c.card;
  const std::vector<double> stations = SeriesStations(o, v);
  MadeSeries out;
  out.resolution = resolution_of(stations);
  // One generator serves the whole series, and the order of draws is part of the result: a dial
  // case draws the knife's offset before the gain, so turning dial on changes the gains as well.
  std::mt19937 random(c.seed);
  std::uniform_real_distribution<double> unit(-1, 1);
  const char* ext = c.shot.kind == ShotFile::Jpeg ? ".jpg" : ".png";
  ViewSettings open = v;
  open.kind = ViewKind::Open;
  out.open_file = std::string("open") + ext;
  // The open photograph has gain 1 and the seed c.seed * 1000; station k adds k + 1, so each
  // photograph has noise of its own.
  out.open = EncodeShot(Photograph(RenderView(o, open), c.faults, 1, c.seed * 1000), c.shot);
  out.positions = "file,position\n" + out.open_file + ",open\n";
  const int places = decimals_of(out.resolution);
  for (std::size_t k = 0; k < stations.size(); k++) {
    ViewSettings knife = v;
    // With dial the knife stands up to half a step from the position written, as if read off a
    // scale: at a resolution of 0.01 the view may be up to 0.005 away from its label.
    knife.station = stations[k] + (c.dial ? unit(random) * out.resolution / 2 : 0);
    double gain = 1 + c.drift * unit(random);
    MadeStation s;
    char name[32], position[48];
    std::snprintf(name, sizeof name, "s%02zu%s", k + 1, ext);
    std::snprintf(position, sizeof position, "%.*f", places, stations[k]);
    s.file = name;
    // Parsed back from the printed text, so that the number handed over directly matches the one
    // in positions.csv.
    s.written = std::strtod(position, nullptr);
    s.bytes = EncodeShot(Photograph(RenderView(o, knife), c.faults, gain, c.seed * 1000 + unsigned(k) + 1), c.shot);
    out.positions += s.file + "," + position + "\n";
    out.stations.push_back(std::move(s));
  }
  return out;
}

// The order matters: the reader's tests pick cases by index, and the seed is the case's place
// counted from 1. Add new cases at the end, or the later ones get other noise and drift.
std::vector<SeriesCase> SeriesCases() {
  std::vector<SeriesCase> cases;
  auto add = [&](const char* name, TestRecord (*test)(), auto&& set) {
    SeriesCase c;
    c.name = name;
    c.test = test;
    c.faults.noise = 0.01;
    c.faults.vignetting = 0.3;
    c.drift = 0.05;
    // Set before the case's own changes run, so these defaults can be overridden.
    c.seed = unsigned(cases.size() + 1);
    set(c);
    cases.push_back(c);
  };
  add("mm_moving_png", ParaboloidMmMoving, [](SeriesCase&) {});
  add("mm_moving_jpeg_colour_turned", ParaboloidMmMoving, [](SeriesCase& c) {
    c.shot.kind = ShotFile::Jpeg;
    c.shot.colour = true;
    c.shot.quality = 90;
    c.faults.rotation = 3;
    c.faults.frame_width = 640, c.faults.frame_height = 560;
    c.faults.offset_x = 40, c.faults.offset_y = -17.5;
    c.dial = true;
  });
  add("mm_fixed_png", ParaboloidMmFixed, [](SeriesCase& c) { c.faults.vignetting = 0.5; });
  add("inch_fixed_jpeg_exif", ParaboloidInchFixed, [](SeriesCase& c) {
    c.shot.kind = ShotFile::Jpeg;
    c.shot.orientation = 6;
    c.faults.rotation = -2;
    c.dial = true;
  });
  add("inch_moving_png_noisy", ParaboloidInchMoving, [](SeriesCase& c) {
    c.faults.noise = 0.03;
    c.drift = 0.1;
  });
  add("card_mm_moving_png", CardMmMoving, [](SeriesCase& c) { c.card = true; });
  add("card_inch_fixed_jpeg", CardInchFixed, [](SeriesCase& c) {
    c.card = true;
    c.shot.kind = ShotFile::Jpeg;
    c.faults.rotation = 2;
    c.faults.frame_width = 600, c.faults.frame_height = 540;
    c.faults.offset_x = -25, c.faults.offset_y = 10;
    c.dial = true;
  });
  return cases;
}

void WriteSeries(const MadeSeries& s, const std::string& dir) {
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream f(dir + "/" + name, std::ios::binary);
    f << bytes;
    if (!f) throw std::runtime_error("cannot write " + dir + "/" + name);
  };
  write(s.open_file, s.open);
  for (const MadeStation& m : s.stations) write(m.file, m.bytes);
  write("positions.csv", s.positions);
}

// What the simulated views show.  Maskless, each zone balances at the
// station where its effective radius sends its light to the axis at the
// knife.  Through a card, where the light of the zone's left opening
// equals its right one's: a plain reader of the views without any camera,
// the line through the two stations either side of the change of sign and
// their outer neighbours.
std::vector<double> ViewNulls(const SeriesCase& c) {
  const TestRecord t = c.test();
  OpticalTest o;
  if (PrepareOptics(t, SurfaceChoice{}, &o) != OpticsFault::None) throw std::runtime_error("no optics");
  std::vector<double> nulls;
  for (int z = 1; z <= o.zones; z++) nulls.push_back(ZoneNull(o, z));
  // Without a card the computed nulls are the answer; with one they serve below to choose between
  // several crossings.
  if (!c.card) return nulls;
  ViewSettings v;
  v.size = 1024;
  v.mask = true;
  Series s = RenderSeries(o, v);
  // The mirror's rim lies at 0.45 of the view's width from the centre, 460.8 of 1024 pixels, so a
  // rim of 100 mm gives about 0.217 mm per pixel.
  const double centre = v.size / 2.0, mm_per_pixel = o.rim / (0.45 * v.size);
  // Each pixel's zone, by the side it lies on: 2 z for the left, 2 z + 1 the right.
  std::vector<int> side_of(s.open.pixels.size(), -1);
  for (int j = 0; j < v.size; j++)
    for (int i = 0; i < v.size; i++) {
      double x = i + 0.5 - centre, y = centre - j - 0.5, h = std::hypot(x, y) * mm_per_pixel;
      for (int z = 1; z <= o.zones; z++)
        if (h >= o.inner[z] && h < o.outer[z] && s.open.at(i, j) >= 0.5f) side_of[std::size_t(j) * v.size + i] = 2 * z + (x >= 0);
    }
  // Zones count from 1, so the highest index is 2 * zones + 1 and the first two places stay empty.
  std::vector<std::vector<double>> light(s.views.size(), std::vector<double>(2 * o.zones + 2, 0));
  for (std::size_t k = 0; k < s.views.size(); k++)
    for (std::size_t p = 0; p < side_of.size(); p++)
      if (side_of[p] >= 0) light[k][side_of[p]] += s.views[k].image.pixels[p];
  for (int z = 1; z <= o.zones; z++) {
    std::vector<double> balance;
    for (std::size_t k = 0; k < s.views.size(); k++) balance.push_back(light[k][2 * z] - light[k][2 * z + 1]);
    double null = NAN, nearest = INFINITY;
    // The bounds keep k - 2 and k + 1 inside the series, so a change of sign between the first two
    // or the last two stations is not considered.
    for (std::size_t k = 2; k + 1 < balance.size(); k++) {
      if ((balance[k - 1] < 0) == (balance[k] < 0)) continue;
      double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
      for (std::size_t i = k - 2; i <= k + 1; i++) {
        double x = s.views[i].position;
        n += 1, sx += x, sy += balance[i], sxx += x * x, sxy += x * balance[i];
      }
      // Least squares through the four points, solved for balance 0. Positions 0, 1, 2, 3 with
      // balances 3, 1, -1, -3 give slope -2 and a crossing at 6 / 4 = 1.5.
      double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), at = (sx - sy / slope) / n;
      // Of several crossings the one nearest the zone's computed null wins; nulls[z - 1] must keep
      // that value until the loop ends. With no crossing the result is NaN, which fails any
      // comparison against a limit.
      if (std::fabs(at - nulls[z - 1]) < nearest) nearest = std::fabs(at - nulls[z - 1]), null = at;
    }
    nulls[z - 1] = null;
  }
  return nulls;
}

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "files/testfile.h"
#include "optics/mirror.h"
#include "photos/decode.h"
#include "tests/app/command_fixture.h"
#include "tests/photos/series_maker.h"
#include "tests/support/files.h"

namespace {

// A folder with a series made by the simulated views (the case `which` of
// the reader's table) in series/, its test as mirror.vlm, and bessel.dat.
struct Stand {
  std::string dir;
  MadeSeries made;
  TestRecord test;
};

Stand MakeStand(const SeriesCase& c) {
  Stand s;
  s.dir = FolderWith({});
  s.test = c.test();
  s.made = MakeSeries(c);
  WriteSeries(s.made, s.dir + "/series");
  WriteBytes(s.dir + "/mirror.vlm", TestFileText(s.test));
  return s;
}

// The case of the reader's table by its name.
SeriesCase Case(const std::string& name) {
  for (const SeriesCase& c : SeriesCases())
    if (name == c.name) return c;
  ADD_FAILURE() << "no series case " << name;
  return SeriesCases()[0];
}

const Stand& Moving() {
  static const Stand s = MakeStand(Case("mm_moving_jpeg_colour_turned"));
  return s;
}

std::vector<double> Nulls(const TestRecord& t) {
  OpticalTest o;
  EXPECT_EQ(PrepareOptics(t, SurfaceChoice{}, &o), OpticsFault::None);
  std::vector<double> n;
  for (int z = 1; z <= o.zones; z++) n.push_back(ZoneNull(o, z));
  return n;
}

TEST(PhotosCommand, WritesTheReadingsIntoACopyAndLeavesTheTestAlone) {
  const Stand& s = Moving();
  const std::string before = ReadBytes(s.dir + "/mirror.vlm");
  Ran r = RunVelmarIn(s.dir, "photos series --test mirror.vlm -o read.vlm --set 2");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("Zone   Radius    Reading      Sigma  Stations"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Readings written to read.vlm as set 2."), std::string::npos) << r.out;
  EXPECT_EQ(ReadBytes(s.dir + "/mirror.vlm"), before);

  // The copy: the test as it was, the readings as set 2.
  TestDescription d;
  std::FILE* f = std::fopen((s.dir + "/read.vlm").c_str(), "r");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(ReadFile(d, f, 0));
  std::fclose(f);
  EXPECT_EQ(d.NKE, 2);
  const std::vector<double> nulls = Nulls(s.test);
  for (int z = 1; z <= s.test.Nmask; z++) {
    EXPECT_DOUBLE_EQ(d.KEdata[z][0], s.test.KEdata[z][0]) << "zone " << z;
    EXPECT_NEAR(d.KEdata[z][1], nulls[z - 1], 0.004 + s.made.resolution) << "zone " << z;
    EXPECT_EQ(d.Mask[z][0], s.test.Mask[z][0]);
  }
  // It reduces.
  Ran report = RunVelmarIn(s.dir, "report read.vlm");
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_TRUE(FileExists(s.dir + "/read.res"));
}

TEST(PhotosCommand, JsonGivesTheZonesAndTheDisc) {
  const Stand& s = Moving();
  const std::string listing = Listing(s.dir);
  Ran r = RunVelmarIn(s.dir, "photos series --test mirror.vlm --json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Listing(s.dir), listing);  // nothing written without -o
  nlohmann::json j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["zones"].size(), 5u);
  const std::vector<double> nulls = Nulls(s.test);
  for (int z = 1; z <= 5; z++) {
    const nlohmann::json& zone = j["zones"][z - 1];
    EXPECT_EQ(zone["zone"], z);
    EXPECT_NEAR(zone["reading"].get<double>(), nulls[z - 1], 0.004 + s.made.resolution);
    EXPECT_GT(zone["sigma"].get<double>(), 0);
    EXPECT_GE(zone["stations"].get<int>(), 2);
    EXPECT_DOUBLE_EQ(zone["radius"].get<double>(), s.test.Mask[z][0]);
  }
  // The view's disc is 0.9 of its 512 pixels across, its centre moved off
  // the 640 x 560 frame's by the camera's offset.
  const SeriesCase c = Case("mm_moving_jpeg_colour_turned");
  EXPECT_NEAR(j["disc"]["radius"].get<double>(), 0.45 * c.size, 0.5);
  EXPECT_NEAR(j["disc"]["x"].get<double>(), (c.faults.frame_width - 1) / 2.0 + c.faults.offset_x, 0.5);
  EXPECT_NEAR(j["disc"]["y"].get<double>(), (c.faults.frame_height - 1) / 2.0 + c.faults.offset_y, 0.5);
}

TEST(PhotosCommand, OWritesOverTheTestOnlyWhenItNamesIt) {
  const Stand& s = Moving();
  std::string dir = FolderWith({});
  std::filesystem::copy(s.dir + "/series", dir + "/series");
  WriteBytes(dir + "/mirror.vlm", ReadBytes(s.dir + "/mirror.vlm"));
  Ran r = RunVelmarIn(dir, "photos series --test mirror.vlm -o mirror.vlm --json");
  ASSERT_EQ(r.status, 0) << r.err;
  TestDescription d;
  std::FILE* f = std::fopen((dir + "/mirror.vlm").c_str(), "r");
  ASSERT_TRUE(f && ReadFile(d, f, 0));
  std::fclose(f);
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(d.NKE, 1);
  for (int z = 1; z <= 5; z++) EXPECT_NEAR(d.KEdata[z][0], j["zones"][z - 1]["reading"].get<double>(), 1e-6);
}

TEST(PhotosCommand, PngShowsTheBalancesAndTheDisc) {
  const Stand& s = Moving();
  Ran r = RunVelmarIn(s.dir, "photos series --test mirror.vlm --png look");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names = {"open.png"};
  for (int z = 1; z <= 5; z++) names.push_back("zone" + std::to_string(z) + ".png");
  for (const std::string& name : names) {
    Photo p;
    std::string error;
    ASSERT_TRUE(DecodePhoto(ReadBytes(s.dir + "/look/" + name), p, &error)) << name << ": " << error;
    if (name == "open.png") {
      EXPECT_EQ(p.width, 640);
      EXPECT_EQ(p.height, 560);
    } else {
      EXPECT_EQ(p.width, 640);
      EXPECT_EQ(p.height, 400);
    }
  }
}

TEST(PhotosCommand, HelpExplainsTheSeries) {
  Ran r = RunVelmarIn(make_temp_dir(), "photos --help");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* words : {"positions.csv", "file,position", "open", "lock the", "focus on the mirror", "--test",
                            "--json", "-o", "--set", "--png"})
    EXPECT_NE(r.out.find(words), std::string::npos) << words << " in\n" << r.out;
}

// The series `velmar simulate --series` writes of a test's set 1 reads back
// at set 1's readings: the views of the surface the readings reduce to
// balance where the readings say.
TEST(PhotosCommand, ASeriesOfTheSimulatedViewsReadsBackAtTheTestsReadings) {
  std::string dir = FolderWith({"four12"});
  Ran made = RunVelmarIn(dir, "simulate four12.vlm --set 1 --series views");
  ASSERT_EQ(made.status, 0) << made.err;
  Ran r = RunVelmarIn(dir, "photos views --test four12.vlm --json");
  ASSERT_EQ(r.status, 0) << r.err;
  TestDescription d;
  std::FILE* f = std::fopen((dir + "/four12.vlm").c_str(), "r");
  ASSERT_TRUE(f && ReadFile(d, f, 0));
  std::fclose(f);
  ASSERT_EQ(d.Unit, 1);
  ASSERT_EQ(d.Moving, 0);
  nlohmann::json j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["zones"].size(), std::size_t(d.Nmask));
  for (int z = 1; z <= d.Nmask; z++) {
    // A fixed source: 0.008 mm, and the positions written to 0.001 in.
    EXPECT_NEAR(j["zones"][z - 1]["reading"].get<double>(), d.KEdata[z][0], 0.008 / 25.4 + 0.001) << "zone " << z;
    // Its sigma mostly the positions' resolution: below it, above nothing.
    EXPECT_GT(j["zones"][z - 1]["sigma"].get<double>(), 0) << "zone " << z;
    EXPECT_LT(j["zones"][z - 1]["sigma"].get<double>(), 0.001) << "zone " << z;
  }
}

// A bad series: what is done to a good one, and the message that names it.
struct BadSeries {
  const char* name;
  void (*spoil)(const std::string& series);
  const char* message;
};

void replace_in(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = ReadBytes(path);
  std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  WriteBytes(path, text);
}

// positions.csv without the stations above `position`.
void keep_below(const std::string& series, double position) {
  std::string text = ReadBytes(series + "/positions.csv"), kept;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = text.substr(at, end - at + 1);
    std::size_t comma = line.find(',');
    char* stop = nullptr;
    double p = std::strtod(line.c_str() + comma + 1, &stop);
    if (stop != line.c_str() + comma + 1 && p > position) continue;
    kept += line;
  }
  WriteBytes(series + "/positions.csv", kept);
}

const BadSeries BadSeriesCases[] = {
    {"no_positions", [](const std::string& d) { std::filesystem::remove(d + "/positions.csv"); },
     "series: series has no positions.csv (a header file,position, then a line per photograph)"},
    {"photograph_missing", [](const std::string& d) { std::filesystem::remove(d + "/s03.jpg"); },
     "series: positions.csv line 5: s03.jpg is missing"},
    {"not_an_image", [](const std::string& d) { WriteBytes(d + "/s04.jpg", "GIF89a not a photograph"); },
     "series: s04.jpg: not a PNG or JPEG image"},
    {"damaged_jpeg",
     [](const std::string& d) {
       std::string b = ReadBytes(d + "/s05.jpg");
       WriteBytes(d + "/s05.jpg", b.substr(0, b.size() / 3));
     },
     "series: s05.jpg: damaged JPEG: "},
    {"no_open", [](const std::string& d) { replace_in(d + "/positions.csv", "open.jpg,open\n", ""); },
     "series: positions.csv names no open photograph (a line with the position open)"},
    {"position_no_number", [](const std::string& d) { replace_in(d + "/positions.csv", "s02.jpg,", "s02.jpg,x"); },
     "series: positions.csv line 4: the position of s02.jpg is no number: \"x"},
    {"other_size",
     [](const std::string& d) {
       Shot shot;
       shot.kind = ShotFile::Jpeg;
       WriteBytes(d + "/s06.jpg", EncodeShot(LinearImage(600, 560), shot));
     },
     "series: s06.jpg: 600 x 560 pixels, not 640 x 560 pixels, the open photograph's size"},
    {"no_disc",
     [](const std::string& d) {
       Shot shot;
       shot.kind = ShotFile::Jpeg;
       WriteBytes(d + "/open.jpg", EncodeShot(LinearImage(640, 560), shot));
     },
     "series: "},
    {"stations_miss_a_null", [](const std::string& d) { keep_below(d, 7.3); },
     "series: zone 5: its null lies above the highest station ("},
};

class RefusesSeries : public ::testing::TestWithParam<BadSeries> {};

TEST_P(RefusesSeries, NamingWhatIsWrongAndWritingNothing) {
  const Stand& s = Moving();
  std::string dir = FolderWith({});
  std::filesystem::copy(s.dir + "/series", dir + "/series");
  WriteBytes(dir + "/mirror.vlm", ReadBytes(s.dir + "/mirror.vlm"));
  GetParam().spoil(dir + "/series");
  const std::string listing = Listing(dir), series = Listing(dir + "/series");
  Ran r = RunVelmarIn(dir, "photos series --test mirror.vlm -o read.vlm --png look");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind(std::string("velmar photos: ") + GetParam().message, 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Listing(dir), listing);
  EXPECT_EQ(Listing(dir + "/series"), series);
}

INSTANTIATE_TEST_SUITE_P(Photos, RefusesSeries, ::testing::ValuesIn(BadSeriesCases),
                         [](const ::testing::TestParamInfo<BadSeries>& info) { return std::string(info.param.name); });

// A card in the photographs needs the openings' radii, which a mask of
// effective radii alone does not give.
TEST(PhotosCommand, RefusesACardSeriesForAMaskOfEffectiveRadiiOnly) {
  const Stand s = MakeStand(Case("card_mm_moving_png"));
  TestRecord radii = ParaboloidMmMoving();
  WriteBytes(s.dir + "/radii.vlm", TestFileText(radii));
  Ran r = RunVelmarIn(s.dir, "photos series --test radii.vlm -o read.vlm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "velmar photos: series: the photographs show a mask card, but the test gives its mask by effective radii "
            "only: reading the card's openings needs their inner and outer radii\n");
  EXPECT_FALSE(FileExists(s.dir + "/read.vlm"));
  // With the radii it reads.
  r = RunVelmarIn(s.dir, "photos series --test mirror.vlm");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("read through the mask card's openings"), std::string::npos) << r.out;
}

TEST(PhotosCommand, RefusesAWrongCommandLine) {
  const Stand& s = Moving();
  struct Wrong {
    const char* args;
    const char* message;
  } wrong[] = {
      {"photos", "velmar photos: no series folder given (velmar photos DIR --test FILE.vlm)"},
      {"photos series", "velmar photos: --test FILE.vlm is needed: the test whose zones the photographs show"},
      {"photos series other --test mirror.vlm", "velmar photos: one series folder at a time, not 2"},
      {"photos series --test mirror.vlm -o read.txt", "velmar photos: -o needs a test file's name (NAME.vlm), not 'read.txt'"},
      {"photos series --test mirror.vlm -o read.vlm --set 5", "velmar photos: --set must be from 1 to 4"},
      {"photos series --test mirror.vlm -o read.vlm --set 1.5", "velmar photos: --set needs a whole number, not 1.5"},
      {"photos series --test mirror.vlm --set 2", "velmar photos: --set says which set -o writes; give -o OUT.vlm too"},
      {"photos series --test mirror.vlm -o read.vlm --set 3",
       "velmar photos: --set 3: mirror.vlm has 1 set; the readings replace one of them or become set 2"},
  };
  for (const Wrong& w : wrong) {
    const std::string listing = Listing(s.dir);
    Ran r = RunVelmarIn(s.dir, w.args);
    EXPECT_EQ(r.status, 2) << w.args;
    EXPECT_EQ(r.err.rfind(w.message, 0), 0u) << w.args << ": " << r.err;
    EXPECT_EQ(Listing(s.dir), listing) << w.args;
  }
  Ran r = RunVelmarIn(s.dir, "photos series --test absent.vlm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("velmar photos: absent.vlm: cannot be read", 0), 0u) << r.err;
}

}  // namespace

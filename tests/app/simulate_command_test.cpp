/*
 * Runs velmar simulate on made-up mirrors and checks its pictures against optics known in advance.
 * Mirror builds a test in memory, Save writes it to a temporary folder, and RunVelmarIn runs the
 * command there; the tests then read back the pictures, positions.csv, the exit status and the
 * error text. The series test closes the loop: readings go in, and the nulls measured in the
 * rendered views must give them back. The others cover the even grey of a sphere, refusals that
 * leave the folder as it was, and the replacement of an existing picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/image.h"
#include "files/testfile.h"
#include "tests/app/command_fixture.h"
#include "tests/support/files.h"
#include "tests/support/png.h"
#include "tests/support/views.h"

namespace {

// A 200 mm f/4 mirror with effective radii: a sphere whose readings are all
// 5, or a paraboloid whose readings are its exact nulls (fixed source: the
// traced ray's crossing of the axis, from a source at the centre).
TestDescription Mirror(bool paraboloid, int unit, int moving) {
  // All geometry is worked in millimetres; k converts a length only as it is stored, so both units
  // describe the same mirror.
  const double R = 1600, D = 200, k = unit != 0 ? 1 / MmPerInch : 1;
  TestDescription t;
  t.Nmask = 5;
  t.Mtype2 = 0;
  t.Unit = unit;
  t.Moving = moving;
  t.RoC = R * k;
  t.Diam = D * k;
  t.Def = paraboloid ? -1 : 0;
  t.NKE = 1;
  for (int z = 1; z <= 5; z++) {
    // The radii h are 10, 30, 50, 70 and 90 mm, the middles of five equal steps. s is the
    // paraboloid's depth at h; with a moving source it is also the shift, since the normal at h
    // meets the axis at R + s, 2.53 mm beyond R for h = 90.
    double h = (z - 0.5) / 5 * D / 2, s = h * h / (2 * R), shift = s;
    if (moving == 0) {
      // The ray from the source at (0, R) to the surface point (h, s) has direction (h, dz);
      // taking away twice its part along the unit normal (nx, nz) gives the reflected ray (rx,
      // rz). Following that ray to height 0 and subtracting R gives the shift, about 5.07 mm for h
      // = 90, twice that of a moving source.
      double m = h / R, nx = -m / std::hypot(m, 1), nz = 1 / std::hypot(m, 1), dz = s - R;
      double dn = h * nx + dz * nz, rx = h - 2 * dn * nx, rz = dz - 2 * dn * nz;
      shift = s - h / rx * rz - R;
    }
    t.Mask[z][0] = h * k;
    t.KEdata[z][0] = paraboloid ? (5 + shift) * k : 5 * k;
  }
  return t;
}

void Save(const std::string& dir, const char* name, const TestDescription& t) {
  WriteBytes(dir + "/" + name, TestFileText(t));
}

TEST(SimulateCommand, ASphereAtItsCentreGreysOverEvenly) {
  std::string dir = make_temp_dir();
  Save(dir, "sphere.vlm", Mirror(false, 0, 1));
  Ran r = RunVelmarIn(dir, "simulate sphere.vlm --station 5 --size 128 -o grey.png");
  ASSERT_EQ(r.status, 0) << r.err;
  int w = 0, h = 0;
  std::vector<std::uint8_t> grey = read_grey_png(dir + "/grey.png", &w, &h);
  ASSERT_EQ(w, 128);
  ASSERT_EQ(h, 128);
  ASSERT_EQ(grey.size(), 128u * 128);
  int face = 0;
  for (int j = 0; j < 128; j++)
    for (int i = 0; i < 128; i++) {
      // Distances run from pixel centres to the picture's centre at 64. The rim lies at 0.45 * 128
      // = 57.6 pixels; pixels within one pixel of it match neither branch, which leaves the
      // drawing of the edge free.
      double r_px = std::hypot(i + 0.5 - 64, j + 0.5 - 64);
      if (r_px < 0.45 * 128 - 1) {
        // Station 5 is the reading of every zone, so the whole face must show half the linear
        // light.
        EXPECT_EQ(grey[j * 128 + i], LinearToSrgb8(0.5)) << i << "," << j;
        face++;
      } else if (r_px > 0.45 * 128 + 1) {
        EXPECT_EQ(grey[j * 128 + i], 0) << i << "," << j;
      }
    }
  // A disc of radius 56.6 holds about 10,060 pixels, so this proves that the loop compared the
  // face.
  EXPECT_GT(face, 9000);
}

// The rows of positions.csv after its header.
std::vector<std::pair<std::string, std::string>> Rows(const std::string& csv, std::string* header) {
  std::istringstream in(csv);
  std::getline(in, *header);
  std::vector<std::pair<std::string, std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::size_t comma = line.find(',');
    // A row without a comma keeps its whole text as the name and gets an empty position.
    rows.push_back({line.substr(0, comma), comma == std::string::npos ? "" : line.substr(comma + 1)});
  }
  return rows;
}

// A fixed source's series of a paraboloid in inches, read back from the
// folder by a plain reader: each zone nulls at its reading.
TEST(SimulateCommand, ASeriesIsReadBackToTheReadings) {
  std::string dir = make_temp_dir();
  TestDescription t = Mirror(true, 1, 0);
  Save(dir, "para.vlm", t);
  Ran r = RunVelmarIn(dir, "simulate para.vlm --series series --size 640");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string header;
  auto rows = Rows(ReadBytes(dir + "/series/positions.csv"), &header);
  EXPECT_EQ(header, "file,position");
  ASSERT_GT(rows.size(), 10u);
  EXPECT_EQ(rows[0], std::make_pair(std::string("open.png"), std::string("open")));
  std::vector<LinearImage> views;
  std::vector<double> stations;
  // Row 0 is the open view, which has no numeric position. Views and stations grow together, so
  // equal indices belong to the same row.
  for (std::size_t k = 1; k < rows.size(); k++) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> grey = read_grey_png(dir + "/series/" + rows[k].first, &w, &h);
    ASSERT_EQ(w, 640) << rows[k].first;
    ASSERT_EQ(h, 640) << rows[k].first;
    views.push_back(FromSrgb8(grey, w, h));
    char* end = nullptr;
    stations.push_back(std::strtod(rows[k].second.c_str(), &end));
    ASSERT_EQ(*end, '\0') << rows[k].second;
    if (k > 1) {
      EXPECT_GT(stations.back(), stations[stations.size() - 2]);
    }
  }
  const double rim = 100;  // mm
  for (int z = 1; z <= t.Nmask; z++) {
    // The radius goes back from inches to millimetres to match rim.
    Ring ring = RingAt(640, rim, t.Mask[z][0] * MmPerInch);
    std::vector<double> balances;
    for (const LinearImage& v : views) balances.push_back(Balance(v, ring));
    // Stations are in the test's inches; both sides are converted so that the tolerance is 0.002
    // mm.
    EXPECT_NEAR(NullOf(stations, balances) * MmPerInch, t.KEdata[z][0] * MmPerInch, 0.002) << "zone " << z;
  }
}

TEST(SimulateCommand, BadInputsAreRefusedAndWriteNothing) {
  std::string dir = make_temp_dir();
  Save(dir, "sphere.vlm", Mirror(false, 0, 1));
  TestDescription unreduced = Mirror(false, 0, 1);
  unreduced.Mask[3][0] = 90;  // the radii no longer increase
  Save(dir, "bad.vlm", unreduced);
  WriteBytes(dir + "/damaged.vlm", "5 0 0\nx\n");
  std::filesystem::create_directory(dir + "/folder.vlm");
  std::filesystem::create_directory(dir + "/folder.png");
  struct Case {
    const char* args;
    int status;
    const char* message;
  };
  // The range cases sit just outside their limits, such as 0 and 2001 for --ronchi. Each message
  // is a fragment that may stand anywhere in the error text.
  const Case cases[] = {
      {"missing.vlm -o v.png", 1, "missing.vlm"},
      {"folder.vlm -o v.png", 1, "folder.vlm: cannot be read"},
      {"missing.vlm --series s", 1, "missing.vlm"},
      {"sphere.vlm --series nowhere/s", 1, "no such folder: nowhere"},
      {"sphere.vlm --series sphere.vlm", 1, "sphere.vlm is a file, not a folder"},
      {"sphere.vlm -o folder.vlm", 1, "folder.vlm is a test file's name"},
      {"sphere.vlm -o folder.png", 1, "folder.png is not a regular file"},
      {"damaged.vlm -o v.png", 1, "damaged"},
      {"bad.vlm -o v.png", 1, "bad.vlm"},
      {"sphere.vlm --station x -o v.png", 2, "--station needs a number, not 'x'"},
      {"sphere.vlm --station inf -o v.png", 2, "--station needs a number"},
      {"sphere.vlm --knife nan -o v.png", 2, "--knife needs a number"},
      {"sphere.vlm --ronchi 0 -o v.png", 2, "--ronchi must be from 1 to 2000"},
      {"sphere.vlm --ronchi 2001 -o v.png", 2, "--ronchi must be from 1 to 2000"},
      {"sphere.vlm --size 15 -o v.png", 2, "--size must be"},
      {"sphere.vlm --size 8193 -o v.png", 2, "--size must be"},
      {"sphere.vlm --size 100.5 -o v.png", 2, "--size must be"},
      {"sphere.vlm --set 2 -o v.png", 2, "--set 2, but sphere.vlm has 1 set"},
      {"sphere.vlm --slit 0 -o v.png", 2, "--slit must be above 0"},
      {"sphere.vlm --mask -o v.png", 1, "effective radii only"},
      {"sphere.vlm -o nowhere/v.png", 1, "no such folder: nowhere"},
      {"sphere.vlm", 2, "needs -o OUT.png or --series DIR"},
      {"sphere.vlm -o v.png --series s", 2, "needs -o OUT.png or --series DIR"},
      {"sphere.vlm --open --ronchi 100 -o v.png", 2, "do not go together"},
      {"sphere.vlm --station 5 --series s", 2, "--station does not go with --series"},
      {"-o v.png", 2, "names no test"},
  };
  // Taken once, after all the inputs exist, so each refused run is compared with the same starting
  // folder.
  const std::string before = Listing(dir);
  for (const Case& c : cases) {
    Ran r = RunVelmarIn(dir, std::string("simulate ") + c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_EQ(r.err.rfind("velmar simulate: ", 0), 0u) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(Listing(dir), before) << c.args;
  }
}

TEST(SimulateCommand, AnExistingPictureIsReplaced) {
  std::string dir = make_temp_dir();
  Save(dir, "sphere.vlm", Mirror(false, 0, 1));
  WriteBytes(dir + "/v.png", std::string("\x89PNG\r\n\x1a\n") + "an older picture");
  Ran r = RunVelmarIn(dir, "simulate sphere.vlm --open --size 16 -o v.png");
  ASSERT_EQ(r.status, 0) << r.err;
  int w = 0, h = 0;
  // 256 is 16 * 16 pixels, which the old bytes, a PNG signature followed by plain text, cannot
  // supply.
  EXPECT_EQ(read_grey_png(dir + "/v.png", &w, &h).size(), 256u);
}

}  // namespace

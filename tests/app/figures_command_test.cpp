// The figures a mirror maker asks for after the error itself, as velmar
// report gives them: the conic the mirror has, the zones' tolerance bands,
// the clear annulus of an obstructed mirror and the exact fixed source, in
// the JSON, the CSV and the Alt+C picture.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "analysis/conic.h"
#include "analysis/mask.h"
#include "files/testfile.h"
#include "optics/mirror.h"
#include "tests/app/command_fixture.h"
#include "tests/support/simulated.h"

namespace {

using nlohmann::json;

// Writes the test into `dir` as NAME.vlm, NAME its mirror's name.
void WriteTest(const std::string& dir, const TestDescription& t, const char* name) {
  WriteBytes(dir + "/" + name + ".vlm", TestFileText(t));
}

// Runs velmar report in `dir` and reads NAME.json back.
json ReportJson(const std::string& dir, const std::string& name, const std::string& options,
                Ran* ran = nullptr) {
  Ran r = RunVelmarIn(dir, "report " + name + ".vlm --json " + options);
  EXPECT_EQ(r.status, 0) << r.err;
  if (ran != nullptr) *ran = r;
  return json::parse(ReadBytes(dir + "/" + name + ".json"), nullptr, false);
}

struct ConicCase {
  SimulatedMirror mirror;
  double percent;  // of the desired paraboloid
};

// Exact readings (where each zone's normals meet the axis) of mirrors of
// four conics, tested against a paraboloid: the JSON gives the mirror's
// conic and the Alt+C picture shows it.
TEST(ReportFigures, BestFitConicOfExactReadingsIsTheMirrorsConicInTheJsonAndOnAltC) {
  const ConicCase cases[] = {
      {{"half", 200, 2000, -1, -0.5, 7, 0, 0}, 50},
      {{"most", 254, 100 * MmPerInch, -1, -0.85, 5, 1, 1}, 85},
      {{"parabola", 300, 2400, -1, -1, 9, 0, 0}, 100},
      {{"over", 150, 1500, -1, -1.2, 4, 1, 0}, 120},
  };
  for (const ConicCase& c : cases) {
    SCOPED_TRACE(c.mirror.name);
    std::string dir = FolderWith({});
    WriteTest(dir, SimulatedTest(c.mirror, 2), c.mirror.name);
    json j = ReportJson(dir, c.mirror.name, "--png pics");
    const json& fit = j["results"]["best_fit_conic"];
    ASSERT_TRUE(fit.is_object()) << j["results"].dump();
    double K = fit["conic_constant"];
    EXPECT_NEAR(K, c.mirror.actual_K, 0.005);
    EXPECT_NEAR(fit["correction_percent"].get<double>(), c.percent, 0.5);
    EXPECT_LT(fit["residual_weighted_rms_waves"].get<double>(), 0.002);
    // Two identical sets: no scatter, an interval of K alone.
    EXPECT_NEAR(fit["interval90"]["low"].get<double>(), K, 1e-9);
    EXPECT_NEAR(fit["interval90"]["high"].get<double>(), K, 1e-9);

    ASSERT_TRUE(ShowPng(dir + "/pics/" + c.mirror.name + "-AltC.png"));
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.4f", K);
    EXPECT_TRUE(shows(50, 366, std::string("Best-fit conic   ") + shown, Yellow));
  }
}

// The 8-inch example (R 96.5 in, D 8 in, a fixed source), zone 3 at
// h = 3.426268 in.  By hand: the Airy radius at the focus is
// rho = 1.22 lambda (R / 2) / D, the zone's normals may stray from the
// perfect surface's by R rho / h along the axis, and a fixed source doubles
// that on the readings: 1.22 x (0.00055 / 25.4) x 96.5^2 / (8 x 3.426268) =
// 0.0089750 in either side of the ideal reading, for 1/4 wave P-V.  Its
// mean reading, 0.084 in, lies outside; the other two zones' inside.
TEST(ReportFigures, ToleranceBandOfAZoneIsTheHandComputedOneInTheJsonAndTheCsv) {
  struct Case {
    const char* option;
    double half;          // in
    bool zone3_outside;
    std::size_t outside;  // zones outside, of 3
  } cases[] = {{"", 0.0089749525, true, 1},
               {"--tolerance 1/8", 0.0044874762, true, 3},
               {"--tolerance 1", 0.0358998099, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    std::string dir = FolderWith({"mirror8"});
    json j = ReportJson(dir, "mirror8", std::string("--csv ") + c.option);
    const json& zone3 = j["zones"][2];
    double ideal = zone3["ideal"];
    EXPECT_NEAR(zone3["tolerance"]["low"].get<double>(), ideal - c.half, 1e-9);
    EXPECT_NEAR(zone3["tolerance"]["high"].get<double>(), ideal + c.half, 1e-9);
    EXPECT_EQ(zone3["tolerance"]["outside"].get<bool>(), c.zone3_outside);
    EXPECT_EQ(j["results"]["tolerance"]["zones_outside"].size(), c.outside);
    EXPECT_EQ(j["results"]["tolerance"]["criterion"], "millies_lacroix");

    // The CSV's row of zone 3 ends with the same band.
    std::string csv = ReadBytes(dir + "/mirror8-zones.csv");
    std::size_t row = csv.find("\n3,");
    ASSERT_NE(row, std::string::npos) << csv;
    std::string line = csv.substr(row + 1, csv.find('\n', row + 1) - row - 1);
    std::size_t last = line.rfind(',');
    EXPECT_EQ(line.substr(last), c.zone3_outside ? ",1" : ",0") << line;
    std::size_t before = line.rfind(',', last - 1), start = line.rfind(',', before - 1);
    EXPECT_NEAR(std::stod(line.substr(start + 1)), ideal - c.half, 1e-9) << line;
    EXPECT_NEAR(std::stod(line.substr(before + 1)), ideal + c.half, 1e-9) << line;
  }
}

TEST(ReportFigures, ABadToleranceIsRefusedByName) {
  std::string dir = FolderWith({"mirror8"});
  for (const char* bad : {"0", "2", "1/0", "1/2000", "x", "1/", "-0.25", "0x1"}) {
    Ran r = RunVelmarIn(dir, std::string("report mirror8.vlm --json --tolerance '") + bad + "'");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("--tolerance must be a P-V wavefront error"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir + "/mirror8.json")) << bad;
  }
}

// HiddenErrorTest, its error under the obstruction: the full aperture's
// figures show the error, the clear annulus's hardly, and the full
// aperture's stay what they are without the obstruction.
TEST(ReportFigures, AnErrorUnderTheObstructionLeavesTheClearAnnulusPerfect) {
  auto t = std::make_unique<TestRecord>(HiddenErrorTest());
  std::string dir = FolderWith({});
  WriteTest(dir, *t, "hidden");
  json open = ReportJson(dir, "hidden", "");
  json obstructed = ReportJson(dir, "hidden", "--obstruction 30");
  EXPECT_TRUE(open["results"]["clear_aperture"].is_null());
  const json& full = obstructed["results"], &clear = full["clear_aperture"];
  ASSERT_TRUE(clear.is_object()) << full.dump();
  EXPECT_EQ(full["weighted_rms_waves"], open["results"]["weighted_rms_waves"]);
  EXPECT_EQ(full["peak_to_valley_waves"], open["results"]["peak_to_valley_waves"]);
  EXPECT_GT(full["weighted_rms_waves"].get<double>(), 0.01);
  EXPECT_GT(full["peak_to_valley_waves"].get<double>(), 0.05);
  EXPECT_LT(clear["weighted_rms_waves"].get<double>(), 0.001);
  EXPECT_LT(clear["peak_to_valley_waves"].get<double>(), 0.005);
  EXPECT_EQ(clear["obstruction_percent"], 30);
}

// A 10-inch f/5 paraboloid tested with the source fixed at its centre of
// curvature, the readings the knife nulls that the views' ray trace finds.
// Converted exactly they are the normals' crossings, a perfect mirror; the
// classic halving leaves an error of up to 0.0035 mm on them.
TEST(ReportFigures, ExactFixedSourceGivesThePerfectMirrorOfTracedNulls) {
  SimulatedMirror m = {"ten", 254, 2540, -1, -1, 7, 0, 0};
  auto t = std::make_unique<TestRecord>(SimulatedTest(m, 1));
  OpticalTest trace;
  trace.surface.R = 2540;
  trace.surface.K = -1;
  trace.rim = 127;
  trace.moving = false;
  trace.source_z = 2540;
  trace.scale_zero = 2540 - 10;
  for (int z = 1; z <= 7; z++) t->KEdata[z][0] = NullAt(trace, EffectiveRadius(*t, z));
  std::string dir = FolderWith({});
  WriteTest(dir, *t, "ten");
  Ran r;
  json j = ReportJson(dir, "ten", "--exact-fixed-source", &r);
  const json& exact = j["results"]["exact_fixed_source"];
  ASSERT_TRUE(exact.is_object()) << j["results"].dump();
  double worst_halving = 0;
  for (int z = 1; z <= 7; z++) {
    const json& row = exact["zones"][z - 1];
    double normal = 5 + NormalAberration(EffectiveRadius(*t, z), -1, 2540);
    EXPECT_NEAR(row["exact_mean"].get<double>(), normal, 3e-6) << "zone " << z;
    worst_halving = std::max(worst_halving, std::fabs(row["halved_mean"].get<double>() - normal));
  }
  EXPECT_GT(worst_halving, 0.003);
  EXPECT_LT(exact["weighted_rms_waves"].get<double>(), 0.001);
  EXPECT_GT(j["results"]["weighted_rms_waves"].get<double>(), exact["weighted_rms_waves"].get<double>());
  EXPECT_NE(r.out.find("ten.vlm: exact fixed source: weighted RMS"), std::string::npos) << r.out;

  // Without the option, and for a moving source, there is none.
  EXPECT_TRUE(ReportJson(dir, "ten", "")["results"]["exact_fixed_source"].is_null());
  std::string moving = FolderWith({"effect10"});
  json e = ReportJson(moving, "effect10", "--exact-fixed-source", &r);
  EXPECT_TRUE(e["results"]["exact_fixed_source"].is_null());
  EXPECT_NE(r.out.find("a moving source"), std::string::npos) << r.out;
}

// One set says why it has no interval, unless the noise is given.
TEST(ReportFigures, OneSetSaysWhyThereIsNoInterval) {
  std::string dir = FolderWith({"effect10"});
  json j = ReportJson(dir, "effect10", "--uncertainty");
  EXPECT_TRUE(j["uncertainty"]["interval90"].is_null());
  EXPECT_NE(j["uncertainty"]["note"].get<std::string>().find("--noise"), std::string::npos);
  EXPECT_TRUE(j["results"]["best_fit_conic"]["interval90"].is_object());  // from the fit's scatter
  j = ReportJson(dir, "effect10", "--noise 0.02");
  EXPECT_TRUE(j["uncertainty"]["note"].is_null());
  EXPECT_TRUE(j["uncertainty"]["interval90"].is_object());
}

}  // namespace

// velmar report as the user runs it: its files against what F8 and the
// screens of the replay tool give for the same test and keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/screen.h"
#include "files/testfile.h"
#include "panels/readings_panel.h"
#include "tests/app/command_fixture.h"
#include "ui/numtext.h"
#include "app/screen_pictures.h"
#include "tests/support/record.h"

namespace {

std::string Digits(double v, int N) {
  char S[40];
  gcvt_text(v, N, S, sizeof S);
  return S;
}

// "1/N" as the results panel shows a fraction of a wave.
std::string Fraction(double N) { return "1/" + Digits(N, 3); }

// The replay keys that visit F2 to F7 in turn and shoot each right after
// entering it, with the offset and the obstruction typed as a user types them.
std::string VisitScript(const std::string& offset, const std::string& cob) {
  std::string typed = offset.empty() ? "" : "\"" + offset + "\" Enter ";
  std::string typed6 = offset.empty() ? "" : "\"" + offset + "\" ";
  if (!cob.empty()) typed6 += "Right \"" + cob + "\" Enter ";
  else if (!offset.empty()) typed6 += "Enter ";
  return "Space Enter shot F2 F3 shot F3 F4 " + typed + "shot F4 F5 " + typed + "shot F5 F6 " +
         typed6 + "shot F6 F7 " + typed6 + "shot F7 A-c shot AltC Esc";
}

int DifferingPixels(const std::string& a, const std::string& b) {
  std::vector<int> pa = read_png_indices(a), pb = read_png_indices(b);
  if (pa.empty() || pa.size() != pb.size()) return -1;
  int n = 0;
  for (std::size_t i = 0; i < pa.size(); i++) n += pa[i] != pb[i];
  return n;
}

TEST(ReportCommand, ReportIsF8sForEveryExampleWhateverTheOptions) {
  for (const char* ex : Examples) {
    SCOPED_TRACE(ex);
    std::string dir = FolderWith({ex});
    std::string name = std::string(ex) + ".vlm", res = dir + "/" + ex + ".res";
    ASSERT_EQ(run_replay(dir, "Space Enter F8 Esc"), "ended\n");
    std::string f8 = ReadBytes(res);
    ASSERT_GT(f8.size(), 500u);
    std::remove(res.c_str());

    Ran plain = RunVelmarIn(dir, "report " + name);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(ReadBytes(res), f8);

    // From another folder, and with every option: the report stays F8's.
    Ran all = RunVelmarIn(dir + "/..", "report " + dir + "/" + name +
                                           " --offset 0.1 --obstruction 20 --json --csv"
                                           " --uncertainty --png " + dir + "/pics");
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(ReadBytes(res), f8);
  }
}

struct PictureCase {
  const char* test;
  const char* offset;
  const char* obstruction;
  const char* typed = nullptr;  // the offset as the user types it, when not as given
};

TEST(ReportCommand, PicturesAreTheReplayShotsWithTheSameKeysTyped) {
  const PictureCase cases[] = {
      {"mirror8", "", ""}, {"mirror8", "0.05", "25"}, {"mirror6mm", "-0.5", ""},
      {"effect10", "", "33"}, {"four12", "1e-2", "12.5"},
      // Longer than the field: typed in its shortest form.
      {"mirror8", "-0.3847", "", "-.3847"}, {"four12", "0.000012", "12.5", "1.2e-5"}};
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(std::string(c.test) + " offset '" + c.offset + "' obstruction '" + c.obstruction + "'");
    std::string dir = FolderWith({c.test});
    ASSERT_EQ(run_replay(dir, VisitScript(c.typed ? c.typed : c.offset, c.obstruction)), "ended\n");
    std::string args = std::string("report ") + c.test + ".vlm --png pics";
    if (*c.offset) args += std::string(" --offset ") + c.offset;
    if (*c.obstruction) args += std::string(" --obstruction ") + c.obstruction;
    Ran r = RunVelmarIn(dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const ScreenPicture& p : ScreenPictures) {
      std::string shot = dir + "/" + p.name + ".png";
      std::string made = dir + "/pics/" + c.test + "-" + p.name + ".png";
      EXPECT_EQ(DifferingPixels(shot, made), 0) << p.name << ": " << made << " against " << shot;
    }
  }
}

// The results panel's boxes of the analysis screens: where each figure's
// text stands (green on dark grey).
struct PanelFigure {
  const char* key;
  int x, y;
  bool fraction;  // shown as 1/N
  int digits;
};

const PanelFigure Panel[] = {
    {"glass_remaining_mm3", 232, 351, false, 4}, {"encircled_energy", 504, 351, false, 3},
    {"strehl", 504, 366, false, 3},              {"peak_to_valley_inverse", 232, 366, true, 3},
    {"weighted_rms_inverse", 504, 381, true, 3}, {"transverse_error", 232, 381, false, 3},
};

TEST(ReportCommand, JsonHoldsTheFiguresTheScreensShowForTheTypedOffsetAndObstruction) {
  std::string dir = FolderWith({"mirror8"});
  Ran r = RunVelmarIn(dir, "report mirror8.vlm --json --png pics --offset 0.05 --obstruction 25");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string json = ReadBytes(dir + "/mirror8.json");
  ASSERT_TRUE(ShowPng(dir + "/pics/mirror8-F6.png"));
  for (const PanelFigure& f : Panel) {
    double v = JsonNumber(json, "\"results\"", f.key);
    std::string text = f.fraction ? Fraction(v) : Digits(v, f.digits);
    EXPECT_TRUE(shows(f.x, f.y, text, Green)) << f.key << ": F6 shows '" << text_at(f.x, f.y, 8, Green)
                                         << "', the JSON holds " << v;
  }
  EXPECT_TRUE(shows(244, 402, Digits(JsonNumber(json, "\"focus\"", "obstruction_percent"), 4), Cyan));
  EXPECT_TRUE(shows(515, 402, Digits(JsonNumber(json, "\"focus\"", "offset_mm"), 5), Green));
  EXPECT_EQ(JsonNumber(json, "\"focus\"", "offset_mm"), 0.05);
  EXPECT_EQ(JsonNumber(json, "\"focus\"", "reference_radius_mm"),
            JsonNumber(json, "\"focus\"", "radius_of_curvature_mm") + 0.05);
}

TEST(ReportCommand, CsvHoldsTheRadiiOfF3AndTheProfileOfTheReport) {
  std::string dir = FolderWith({"four12"});
  Ran r = RunVelmarIn(dir, "report four12.vlm --csv --json --png pics");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string zones = ReadBytes(dir + "/four12-zones.csv");
  EXPECT_EQ(zones.substr(0, zones.find('\n')),
            "zone,effective radius (in),set 1 (in),set 2 (in),set 3 (in),set 4 (in),mean (in),"
            "ideal (in),difference (in),tolerance low (in),tolerance high (in),outside");

  // The effective radii where F3 shows them.
  TestRecord t = started_record();
  std::FILE* in = std::fopen((dir + "/four12.vlm").c_str(), "r");
  ASSERT_TRUE(ReadFile(t, in, 0));
  std::fclose(in);
  run_with_keys("", [&] { KEPanel(t, t, t); });
  ASSERT_TRUE(ShowPng(dir + "/pics/four12-F3.png"));
  std::istringstream rows(zones);
  std::string line;
  std::getline(rows, line);
  int z = 0;
  while (std::getline(rows, line)) {
    z++;
    double radius = std::strtod(line.c_str() + line.find(',') + 1, nullptr);
    box B = t.KEBoxE[z];
    EXPECT_TRUE(shows(B.x1 + 4, B.y2 - 10, Digits(radius, 5), White))
        << "zone " << z << ": F3 shows '" << text_at(B.x1 + 4, B.y2 - 10, 8, White) << "', the CSV " << radius;
  }
  EXPECT_EQ(z, t.Nmask);

  // Every fifth profile point as the report prints it, in micrometres.
  std::string res = ReadBytes(dir + "/four12.res");
  std::istringstream profile(ReadBytes(dir + "/four12-profile.csv"));
  std::getline(profile, line);
  EXPECT_EQ(line, "point,radius (%),radius (mm),surface error (nm),transverse error (normalised)");
  int points = 0;
  while (std::getline(profile, line)) {
    int point = std::atoi(line.c_str());
    EXPECT_EQ(point, points++);
    if (point == 0 || point % 5 != 0) continue;
    double nm = std::strtod(line.c_str() + line.rfind(',', line.rfind(',') - 1) + 1, nullptr);
    char expected[64];
    std::snprintf(expected, sizeof expected, "   %3d    %8.3lf \n", point, nm / 1000);
    EXPECT_NE(res.find(expected), std::string::npos) << "no report line '" << expected << "'";
  }
  EXPECT_EQ(points, 101);
}

// A perfect f/6.25 paraboloid tested with a moving source: every reading is
// where the zone's normal meets the axis, so the ideal readings are the
// readings themselves.
TEST(ReportCommand, IdealReadingsOfAPerfectMirrorAreItsReadings) {
  std::string dir = make_temp_dir();
  std::string text = "4 1 1\n100 8 -1\n";
  for (int z = 1; z <= 15; z++) {
    char line[64];
    std::snprintf(line, sizeof line, "%d 0 %.9f\n", z <= 4 ? z : 0, z <= 4 ? z * z / 200.0 : 0.0);
    text += line;
  }
  text += "0 1\n";
  for (int i = 0; i < 45; i++) text += "0\n";
  WriteBytes(dir + "/perfect.vlm", text);
  Ran r = RunVelmarIn(dir, "report perfect.vlm --csv");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream rows(ReadBytes(dir + "/perfect-zones.csv"));
  std::string line;
  std::getline(rows, line);
  int n = 0;
  while (std::getline(rows, line)) {
    n++;
    double difference = std::strtod(line.c_str() + line.rfind(',') + 1, nullptr);
    EXPECT_LT(std::fabs(difference), 1e-5) << line;
  }
  EXPECT_EQ(n, 4);
}

struct NameCase {
  const char* file;  // the test file's name, bytes
  const char* json;  // the start of the JSON
};

// The name as UTF-8 as it is; a byte that is not UTF-8 as its Latin-1
// character; quotes escaped.  Every text reads back with a real parser.
TEST(ReportCommand, JsonIsValidAndHoldsTheNameAsUtf8) {
  const NameCase cases[] = {
      {"miroir-\xc3\xa9.vlm", "{\"file\":\"miroir-\xc3\xa9.vlm\","},
      {"\xe6\x97\xa5\xe6\x9c\xac.vlm", "{\"file\":\"\xe6\x97\xa5\xe6\x9c\xac.vlm\","},
      {"a\"b\xe9.vlm", "{\"file\":\"a\\\"b\xc3\xa9.vlm\","},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string dir = FolderWith({"mirror8"});
    std::string stem = std::string(c.file).substr(0, std::strlen(c.file) - 4);
    std::filesystem::copy_file(dir + "/mirror8.vlm", dir + "/" + c.file);
    Ran r = RunVelmarIn(dir, "report '" + std::string(c.file) + "' --json --uncertainty");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string path = dir + "/" + stem + ".json";
    std::string json = ReadBytes(path);
    EXPECT_EQ(json.rfind(c.json, 0), 0u) << json.substr(0, 80);
    EXPECT_EQ(json.find("nan"), std::string::npos);
    EXPECT_EQ(json.find("inf"), std::string::npos);
    // python's parser, when the machine has it, reads the whole text.
    if (std::system("command -v python3 >/dev/null") == 0) {
      std::string cmd = "python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding=\"utf-8\"))' '" +
                        path + "'";
      EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
  }
}

// A file far larger than any test is refused by its size at once.
TEST(ReportCommand, AFileTooLargeForATestIsRefusedAtOnce) {
  std::string dir = FolderWith({"mirror8"});
  WriteBytes(dir + "/huge.vlm", "");
  ASSERT_EQ(truncate((dir + "/huge.vlm").c_str(), 2LL << 30), 0);  // 2 GB that take no room
  Ran r;
  ASSERT_TRUE(finishes_within(10, [&] { RunVelmarIn(dir, "report huge.vlm mirror8.vlm"); })) << "it read the file";
  r = RunVelmarIn(dir, "report huge.vlm mirror8.vlm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velmar report: huge.vlm: too large for a test file (more than 1 MB); not read\n");
  EXPECT_TRUE(FileExists(dir + "/mirror8.res")) << "the other test is still reported";
}

// A test whose sets disagree far beyond their scatter is still reported,
// its report the one F8 writes, and the command names the zone and its
// readings; the examples, whose sets agree, get no such line.
TEST(ReportCommand, NamesAZoneWhoseSetsDisagree) {
  std::string dir = FolderWith({"mirror8"});
  TestDescription d;
  std::FILE* in = std::fopen((dir + "/mirror8.vlm").c_str(), "r");
  ASSERT_TRUE(in != nullptr && ReadFile(d, in, 0));
  std::fclose(in);
  d.NKE = 2;
  for (int z = 1; z <= d.Nmask; z++) d.KEdata[z][1] = d.KEdata[z][0] + 0.0005 * z;
  d.KEdata[2][1] = 10 * d.KEdata[2][0];
  {
    InDirectory there(dir);
    ASSERT_TRUE(WriteTestFile(d, "typo.vlm"));
  }
  Ran r = RunVelmarIn(dir, "report typo.vlm");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("velmar report: typo.vlm: Check zone 2 (" + Digits(d.KEdata[2][0], 5) + ", " +
                       Digits(d.KEdata[2][1], 5) + "): its sets disagree far beyond the other zones'\n"),
            std::string::npos)
      << r.err;
  for (const char* ex : Examples) {
    std::string folder = FolderWith({ex});
    Ran plain = RunVelmarIn(folder, std::string("report ") + ex + ".vlm");
    EXPECT_EQ(plain.err.find("disagree"), std::string::npos) << ex << ": " << plain.err;
  }
}

}  // namespace

// The command line as users type it: test names in any case and without
// their .vlm, the files each report wrote, the pictures of tests of one
// name, mirrors no conic can have, compare's curve colours and the history
// versions without readings, and velmar-replay's shots.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "files/testfile.h"
#include "tests/app/command_fixture.h"

namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// mirror8.vlm with its readings scaled by `scale` (0: none at all), as NAME
// in `folder`.
void WriteScaled(const std::string& dir, const std::string& name, double scale) {
  TestRecord t;
  std::FILE* in = std::fopen((dir + "/mirror8.vlm").c_str(), "r");
  ASSERT_NE(in, nullptr);
  ASSERT_TRUE(ReadFile(t, in, 0));
  std::fclose(in);
  for (int z = 1; z <= MaxZones; z++)
    for (int k = 0; k < MaxSets; k++) t.KEdata[z][k] *= scale;
  fs::create_directories(fs::path(dir + "/" + name).parent_path());
  InDirectory there(fs::path(dir + "/" + name).parent_path().string());
  ASSERT_TRUE(WriteTestFile(t, fs::path(name).filename().c_str()));
}

TEST(CommandHabits, TestsAreFoundInAnyCaseAndWithoutTheirExtension) {
  struct Case {
    const char* typed;
    const char* report;  // written, from the file's own spelling
  } cases[] = {
      {"mirror8.vlm", "mirror8.res"},      {"MIRROR8.VLM", "mirror8.res"},
      {"mirror8", "mirror8.res"},          {"Mirror8", "mirror8.res"},
      {"sub/FOUR12.vlm", "sub/four12.res"}, {"sub/four12", "sub/four12.res"},
      {"./sub/Four12", "sub/four12.res"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string dir = FolderWith({"mirror8"});
    fs::create_directory(dir + "/sub");
    CopyExample("four12.vlm", dir + "/sub");
    Ran r = RunVelmarIn(dir, std::string("report --quiet ") + c.typed);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(dir + "/" + c.report).rfind("Filename = ", 0), 0u);
  }
  // No file of that name in any case, or two that differ only in case: the
  // name as typed, with its .vlm, is said to be missing.
  std::string dir = FolderWith({"mirror8"});
  CopyExample("four12.vlm", dir);
  fs::copy_file(dir + "/four12.vlm", dir + "/Four12.vlm");
  for (const char* typed : {"mirror9", "FOUR12.VLM", "four1"}) {
    Ran r = RunVelmarIn(dir, std::string("report ") + typed);
    EXPECT_EQ(r.status, 1) << typed;
    EXPECT_EQ(r.err, std::string("velmar report: ") + typed +
                         ": cannot be read: No such file or directory\n");
  }
  // The window's command line finds a test the same way: without a
  // display it gets as far as the window.
  Ran window = RunVelmarIn(dir, "MIRROR8");
  EXPECT_EQ(window.status, 1);
  EXPECT_EQ(window.err.find("unknown subcommand"), std::string::npos) << window.err;
}

TEST(CommandHabits, ReportSaysEachFileItWroteUnlessQuiet) {
  struct Case {
    const char* options;
    std::vector<std::string> written;
  } cases[] = {
      {"", {"mirror8.res", "sub/four12.res"}},
      {"--json", {"mirror8.res", "mirror8.json", "sub/four12.res", "sub/four12.json"}},
      {"--csv",
       {"mirror8.res", "mirror8-zones.csv", "mirror8-profile.csv", "sub/four12.res",
        "sub/four12-zones.csv", "sub/four12-profile.csv"}},
      {"--png pics",
       {"mirror8.res", "pics/mirror8-F2.png", "pics/mirror8-F3.png", "pics/mirror8-F4.png",
        "pics/mirror8-F5.png", "pics/mirror8-F6.png", "pics/mirror8-F7.png", "pics/mirror8-AltC.png",
        "sub/four12.res", "pics/four12-F2.png", "pics/four12-F3.png", "pics/four12-F4.png",
        "pics/four12-F5.png", "pics/four12-F6.png", "pics/four12-F7.png", "pics/four12-AltC.png"}},
      {"--json --quiet", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    std::string dir = FolderWith({"mirror8"});
    fs::create_directory(dir + "/sub");
    CopyExample("four12.vlm", dir + "/sub");
    Ran r = RunVelmarIn(dir, std::string("report mirror8.vlm sub/four12.vlm ") + c.options);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected;
    for (const std::string& w : c.written) {
      expected += "wrote " + w + "\n";
      EXPECT_TRUE(Exists(dir + "/" + w)) << w;
    }
    EXPECT_EQ(r.out, expected);
  }
  // --quiet writes every file all the same.
  std::string dir = FolderWith({"mirror8"});
  EXPECT_EQ(RunVelmarIn(dir, "report mirror8.vlm --json --quiet").status, 0);
  EXPECT_TRUE(Exists(dir + "/mirror8.res") && Exists(dir + "/mirror8.json"));
}

// Two tests of one name from two folders would give their pictures one
// name: refused before anything is written.  One test named twice is one.
TEST(CommandHabits, PicturesOfTwoTestsOfOneNameAreRefused) {
  std::string dir = make_temp_dir();
  for (const char* folder : {"a", "b"}) {
    fs::create_directory(dir + "/" + folder);
    CopyExample("mirror8.vlm", dir + "/" + folder);
  }
  WriteScaled(dir + "/b", "mirror8.vlm", 0.5);
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"report a/mirror8.vlm b/mirror8.vlm --png out", 2,
       "velmar report: a/mirror8.vlm and b/mirror8.vlm would both write the pictures "
       "mirror8-F2.png ..; give them --png folders of their own\n"},
      {"report a/mirror8.vlm b/MIRROR8 --png out", 2,
       "velmar report: a/mirror8.vlm and b/MIRROR8 would both write the pictures "
       "mirror8-F2.png ..; give them --png folders of their own\n"},
      {"report a/mirror8.vlm ./a/../a/mirror8.vlm --png out", 0, ""},
      {"report a/mirror8.vlm b/mirror8.vlm --json", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove_all(dir + "/out");
    for (const char* f : {"a/mirror8.res", "b/mirror8.res"}) fs::remove(dir + "/" + f);
    Ran r = RunVelmarIn(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.says);
    EXPECT_EQ(Exists(dir + "/a/mirror8.res"), c.status == 0);
    if (c.status != 0) {
      EXPECT_FALSE(Exists(dir + "/out"));
    }
  }
}

// A conic's surface reaches the radius r only while (1 + K) r^2 <= R^2:
// mirror8 (8 in, R 96.5 in) up to K = 96.5^2 / 16 - 1 = 581.02.  Beyond
// it there is no surface to compare the readings with.
TEST(CommandHabits, AConicThatDoesNotReachTheMirrorsEdgeIsRefused) {
  std::string dir = FolderWith({"mirror8"});
  std::string text = ReadBytes(dir + "/mirror8.vlm");
  auto with_conic = [&](const std::string& name, const char* conic) {
    std::string t = text;
    t.replace(t.find("-1.000000"), 9, conic);
    WriteBytes(dir + "/" + name, t);
  };
  with_conic("k581.vlm", "581.0000");
  with_conic("k582.vlm", "582.0000");
  with_conic("k1000.vlm", "1000.000");
  Ran r = RunVelmarIn(dir, "report --json k581.vlm k582.vlm k1000.vlm");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "velmar report: k582.vlm: its desired conic of constant 582 and radius of curvature "
            "96.5 does not reach the mirror's edge\n"
            "velmar report: k1000.vlm: its desired conic of constant 1000 and radius of "
            "curvature 96.5 does not reach the mirror's edge\n");
  EXPECT_TRUE(Exists(dir + "/k581.res"));
  // Every figure a number: the only nulls are the parts not asked for.
  std::string json = ReadBytes(dir + "/k581.json");
  for (std::size_t at = json.find(":null"); at != std::string::npos; at = json.find(":null", at + 1)) {
    std::string key = json.substr(json.rfind('"', at - 2) + 1, at - 1 - json.rfind('"', at - 2) - 1);
    EXPECT_TRUE(key == "clear_aperture" || key == "exact_fixed_source" || key == "uncertainty") << key;
  }
  for (const char* refused : {"k582.res", "k582.json", "k1000.res", "k1000.json"})
    EXPECT_FALSE(Exists(dir + "/" + refused)) << refused;
  Ran compared = RunVelmarIn(dir, "compare mirror8.vlm k1000.vlm");
  EXPECT_EQ(compared.status, 1);
  EXPECT_NE(compared.err.find("k1000.vlm: its desired conic of constant 1000"), std::string::npos)
      << compared.err;
}

// CIE L*a*b* of a palette colour (sRGB, D65).
std::array<double, 3> Lab(int colour) {
  std::uint32_t rgb = Palette[colour];
  double c[3];
  for (int i = 0; i < 3; i++) {
    double v = ((rgb >> (16 - 8 * i)) & 255) / 255.0;
    c[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  }
  double xyz[3] = {(0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047,
                   0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2],
                   (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883};
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(xyz[1]) - 16, 500 * (f(xyz[0]) - f(xyz[1])), 200 * (f(xyz[1]) - f(xyz[2]))};
}

double ColourDistance(int a, int b) {
  std::array<double, 3> p = Lab(a), q = Lab(b);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// The same without the blue-yellow axis b*, which the eye barely resolves
// in a thin line (small-field tritanopia): white and a pale yellow are 80
// apart in L*a*b*, yet hard to tell apart as curves.
double ThinLineDistance(int a, int b) {
  std::array<double, 3> p = Lab(a), q = Lab(b);
  return std::hypot(p[0] - q[0], p[1] - q[1]);
}

// The contrast ratio of two colours' relative luminances (1 to 21).
double Contrast(int a, int b) {
  auto luminance = [](int colour) {
    double L = Lab(colour)[0];
    return L > 8 ? std::pow((L + 16) / 116, 3) : L / (24389.0 / 27);
  };
  double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The colours of the plot area, most frequent first.
std::vector<int> PlotColours(const std::vector<int>& px) {
  std::map<int, int> count;
  for (int y = 112; y < 311; y++)
    for (int x = 94; x < 593; x++) count[px[y * ScreenW + x]]++;
  std::vector<std::pair<int, int>> byCount;
  for (auto [colour, n] : count) byCount.push_back({n, colour});
  std::sort(byCount.rbegin(), byCount.rend());
  std::vector<int> colours;
  for (auto [n, colour] : byCount) colours.push_back(colour);
  return colours;
}

// Every curve of a full comparison in a colour a thin line shows on the
// blue plot (contrast 3 at least, the least for a graphic to be seen) and
// far from the grid's colour and from every other curve's; the two of a
// comparison of two tests far apart even as thin lines.
TEST(CommandHabits, CompareDrawsEachCurveInAColourThatStandsApart) {
  std::string dir = FolderWith({"mirror8"});
  std::string args = "compare";
  for (int k = 0; k < 8; k++) {
    std::string name = "t" + std::to_string(k) + ".vlm";
    WriteScaled(dir, name, 0.3 + 0.1 * k);
    args += " " + name;
  }
  Ran two = RunVelmarIn(dir, "compare t0.vlm t7.vlm -o two.png");
  ASSERT_EQ(two.status, 0) << two.err;
  std::vector<int> plot = PlotColours(read_png_indices(dir + "/two.png"));
  ASSERT_GE(plot.size(), 4u);
  int background = plot[0], grid = plot[1];
  EXPECT_EQ(background, Blue);

  Ran all = RunVelmarIn(dir, args + " -o all.png");
  ASSERT_EQ(all.status, 0) << all.err;
  std::vector<int> px = read_png_indices(dir + "/all.png");
  ASSERT_EQ(px.size(), static_cast<std::size_t>(ScreenW * ScreenH));
  std::vector<int> curves;
  for (int k = 0; k < 8; k++) {
    // The legend's stroke of curve k.
    int x = 24 + 300 * (k / 6) + 9, y = 30 + 12 * (k % 6) + 3;
    curves.push_back(px[y * ScreenW + x]);
  }
  for (int k = 0; k < 8; k++) {
    int c = curves[k];
    SCOPED_TRACE("curve " + std::to_string(k + 1) + ": " + colour_name(c));
    EXPECT_GE(Contrast(c, background), 3.0);
    EXPECT_GE(ColourDistance(c, grid), 25.0) << "grid " << colour_name(grid);
    for (int j = 0; j < k; j++)
      EXPECT_GE(ColourDistance(c, curves[j]), 25.0) << "curve " << j + 1 << ": " << colour_name(curves[j]);
    EXPECT_GT(std::count(px.begin(), px.end(), c), 100);
  }
  EXPECT_GE(ThinLineDistance(curves[0], curves[1]), 40.0)
      << colour_name(curves[0]) << " and " << colour_name(curves[1]);
}

// The new test that `mask --test` writes has all its readings at zero: as
// a version of the history it is left out, not shown as a perfect mirror.
TEST(CommandHabits, HistoryLeavesOutVersionsWithoutReadings) {
  std::string dir = FolderWith({"mirror8"});
  std::string history = ".velmar/history/mirror8/";
  WriteScaled(dir, history + "20240101-100000.vlm", 0);
  WriteScaled(dir, history + "20240102-100000.vlm", 0.5);
  Ran r = RunVelmarIn(dir, "compare --history mirror8 -o h.png");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("20240101-100000"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(history + "20240102-100000.vlm"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nLeft out 1 version without readings.\n"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4) << r.out;  // heading, 2 rows, note
  ASSERT_TRUE(ShowPng(dir + "/h-progress.png"));
  EXPECT_TRUE(shows(93, 318, "2024-01-02 10:00", White)) << text_at(93, 318, 16, White);

  // Named on the command line, such a test is compared as asked.
  Ran named = RunVelmarIn(dir, "compare mirror8.vlm " + history + "20240101-100000.vlm");
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_NE(named.out.find("20240101-100000"), std::string::npos) << named.out;

  // Only versions without readings: nothing to compare.
  WriteScaled(dir, "new.vlm", 0);
  Ran none = RunVelmarIn(dir, "compare --history new");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "velmar compare: no version of new has readings yet\n");
}

// velmar-replay SCRIPT --shots DIR ...: the statuses its shots give.
Ran RunReplayIn(const std::string& dir, const std::string& script, const std::string& args) {
  WriteBytes(dir + "/keys.txt", script);
  std::string err = dir + "/.stderr";
  std::string cmd = "cd '" + dir + "' && timeout 60 '" VELMAR_BINARY_DIR "/velmar-replay' keys.txt " +
                    args + " 2>'" + err + "' </dev/null";
  Ran r;
  std::FILE* p = popen(cmd.c_str(), "r");
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) r.out += buf;
  int rc = pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.err = ReadBytes(err);
  return r;
}

TEST(CommandHabits, ReplayFailsWhenItsOutputCannotBeWritten) {
  struct Case {
    const char* args;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"--shots shots", 0, "waiting\n", ""},
      {"--shots shots >/dev/full", 1, "", "velmar-replay: cannot write to the standard output\n"},
      {"--shots missing", 2, "", "velmar-replay: --shots missing: no such folder\n"},
      {"--shots keys.txt", 2, "", "velmar-replay: --shots keys.txt: no such folder\n"},
      // A folder in the picture's place: the shot cannot be written.
      {"--shots blocked", 1, "waiting\n",
       "velmar-replay: shot intro: cannot write blocked/intro.png\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string dir = make_temp_dir();
    fs::create_directories(dir + "/shots");
    fs::create_directories(dir + "/blocked/intro.png");
    Ran r = RunReplayIn(dir, "shot intro", c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(Exists(dir + "/shots/intro.png"), std::string(c.args).rfind("--shots shots", 0) == 0);
  }
}

}  // namespace

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "app/main_loop.h"
#include "files/report.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace {

// The report runs in a fresh directory of its own.
class Report : public ::testing::Test {
 protected:
  std::string dir = make_temp_dir();
  InDirectory in{dir};
  TestRecord t = started_record();

  // An f/6.25 paraboloid of 8 inches, tested with a moving source on four
  // zones (the last at the edge): readings exactly its normals' points.
  void PerfectParaboloid() {
    std::strcpy(t.Fname, "MIRROR.VLM");
    t.Nmask = 4;
    t.Mtype2 = 0;
    t.Unit = 1;
    t.Moving = 1;
    t.RoC = 100;
    t.Diam = 8;
    t.Def = -1;
    t.NKE = 1;
    for (int z = 1; z <= 4; z++) {
      t.Mask[z][0] = z;
      t.KEdata[z][0] = z * z / 200.0;
    }
  }
};

const char* const kPerfectReport =
    "Filename = MIRROR.VLM\n"
    "\n"
    "There are  4 zones\n"
    "The units are inches\n"
    "The light source is moving\n"
    "The mirror radius of curvature = 100.000 \n"
    "The mirror diameter = 8.000   \n"
    "The desired conic deformation constant = -1.000  \n"
    "\n"
    "Measurement Data:\n"
    "\n"
    "Zone    Xeff      Y\n"
    "\n"
    "  1    1.000    0.005 \n"
    "  2    2.000    0.020 \n"
    "  3    3.000    0.045 \n"
    "  4    4.000    0.080 \n"
    "\n"
    "Mirror Analysis:\n"
    "\n"
    "Weighted RMS error = 1/1000.000\n"
    "Strehl ratio = 1.000   \n"
    "Encircled energy ratio = 1.000   \n"
    "Peak to valley wavefront error = 1/500.000 \n"
    "Volume of glass remaining = 0.000    mm^3\n"
    "Maximum transverse error = 0.000   \n"
    "\n"
    "Surface Error Profile:\n"
    "\n"
    "  Zone       Height\n"
    "Radius(%)   Error(um)\n"
    "\n"
    "     5       0.000 \n"
    "    10       0.000 \n"
    "    15       0.000 \n"
    "    20       0.000 \n"
    "    25       0.000 \n"
    "    30       0.000 \n"
    "    35       0.000 \n"
    "    40       0.000 \n"
    "    45       0.000 \n"
    "    50       0.000 \n"
    "    55       0.000 \n"
    "    60       0.000 \n"
    "    65       0.000 \n"
    "    70       0.000 \n"
    "    75       0.000 \n"
    "    80       0.000 \n"
    "    85       0.000 \n"
    "    90       0.000 \n"
    "    95       0.000 \n"
    "   100       0.000 \n";

TEST_F(Report, PerfectMirrorReportsEveryLine) {
  PerfectParaboloid();
  t.Modified = 1;
  PrintRes(t, t, t);
  EXPECT_EQ(ReadBytes("MIRROR.res"), kPerfectReport);
  EXPECT_STREQ(t.Fname, "MIRROR.VLM");
  EXPECT_EQ(t.Modified, 1);
}

TEST_F(Report, ASecondReportReplacesTheFirst) {
  PerfectParaboloid();
  t.Nmask = 12;  // a longer first report
  t.NKE = 4;
  for (int z = 5; z <= 12; z++) t.Mask[z][0] = z * 0.3;
  PrintRes(t, t, t);
  std::string first = ReadBytes("MIRROR.res");
  ASSERT_GT(first.size(), std::strlen(kPerfectReport));

  TestRecord again = started_record();
  t = again;
  PerfectParaboloid();
  PrintRes(t, t, t);
  EXPECT_EQ(ReadBytes("MIRROR.res"), kPerfectReport);
}

TEST_F(Report, NameFollowsTheTestFile) {
  PerfectParaboloid();
  std::strcpy(t.Fname, "mirror.vlm");
  PrintRes(t, t, t);
  EXPECT_TRUE(FileExists("mirror.res"));
  EXPECT_FALSE(FileExists("MIRROR.res"));
  EXPECT_STREQ(t.Fname, "mirror.vlm");
  EXPECT_EQ(ReadBytes("mirror.res").rfind("Filename = mirror.vlm\n\n", 0), 0u);
}

TEST_F(Report, MeasurementColumnsForOneToFourSets) {
  struct Case {
    int sets;
    const char* heading;
    const char* zone1;
  } cases[] = {
      {1, "Zone    Xeff      Y\n", "  1    0.966    0.012 \n"},
      {2, "Zone    Xeff     Y1       Y2       Yave\n", "  1    0.966    0.012    0.014    0.013\n"},
      {3, "Zone    Xeff     Y1       Y2       Y3       Yave\n",
       "  1    0.966    0.012    0.014    0.019    0.015\n"},
      {4, "Zone    Xeff     Y1       Y2       Y3       Y4      Yave\n",
       "  1    0.966    0.012    0.014    0.019   -0.005    0.010\n"},
  };
  for (const Case& c : cases) {
    TestRecord fresh = started_record();
    t = fresh;
    std::strcpy(t.Fname, "ZONES.VLM");
    t.Nmask = 11;
    t.Mtype2 = 1;  // inner and outer radii: zone 1 is 0 to 1.6
    t.Unit = 0;
    t.Moving = 0;
    t.RoC = 1234.5678;
    t.Diam = 40;
    t.Def = -0.25;
    t.NKE = c.sets;
    for (int z = 1; z <= 11; z++) {
      t.Mask[z][0] = z == 1 ? 0 : 1.6 * (z - 1);
      t.Mask[z][1] = 1.6 * z;
      const double r[4] = {0.012, 0.014, 0.019, -0.005};
      for (int k = 0; k < 4; k++) t.KEdata[z][k] = r[k] + z * 0.001 * (z > 1);
    }
    PrintRes(t, t, t);
    std::string text = ReadBytes("ZONES.res");
    EXPECT_NE(text.find("There are 11 zones\nThe units are millimeters\nThe light source is fixed\n"
                        "The mirror radius of curvature = 1234.568\nThe mirror diameter = 40.000  \n"
                        "The desired conic deformation constant = -0.250  \n\nMeasurement Data:\n\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(std::string(c.heading) + "\n" + c.zone1), std::string::npos) << c.sets << "\n" << text;
    // Zones 10 and up stand one column further right.
    EXPECT_NE(text.find("\n  9   13.612 "), std::string::npos) << text;
    EXPECT_NE(text.find("\n  10   15.211 "), std::string::npos) << text;
    EXPECT_NE(text.find("\n  11   16.810 "), std::string::npos) << text;
    EXPECT_NE(text.find("    90    "), std::string::npos);
  }
}

TEST_F(Report, WeightedRmsOfOneTwentiethWave) {
  // An undercorrected paraboloid: the error grows with the distance of the
  // desired conic from the measured one; find the one whose best focus has
  // a weighted RMS error of 0.05 wave.
  PerfectParaboloid();
  auto wrms = [&](double def) {
    t.Def = def;
    double R = Calc_surface(t, t);
    return Calc_WRMS(t, t, MinError1(t, t, R));
  };
  double lo = -1, hi = -0.5;
  ASSERT_LT(wrms(lo), 0.05);
  ASSERT_GT(wrms(hi), 0.05);
  for (int n = 0; n < 60; n++) {
    double mid = (lo + hi) / 2;
    (wrms(mid) < 0.05 ? lo : hi) = mid;
  }
  t.Def = lo;
  PrintRes(t, t, t);
  std::string text = ReadBytes("MIRROR.res");
  EXPECT_NE(text.find("\nWeighted RMS error = 1/20.000  \n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nStrehl ratio = 0.9"), std::string::npos) << text;
}

TEST_F(Report, AFileThatCannotBeCreatedIsReportedUntilAKey) {
  PerfectParaboloid();
  ASSERT_EQ(mkdir("MIRROR.res", 0755), 0);  // a folder in the way, even for root
  const char* msg = " Error: The report file could not be written. Press any key ";
  int xs = 318 - 4 * static_cast<int>(std::strlen(msg));
  // An extended key (F4 here) is taken whole: nothing is left for the screen.
  EXPECT_TRUE(run_with_keys("F4", [&] { PrintRes(t, t, t); }));
  EXPECT_EQ(script_pending_bytes(), 0);
  EXPECT_TRUE(shows(xs + 4, mesloc + 4, msg, White));
  EXPECT_EQ(px(xs + 1, mesloc + 1), Red);
  EXPECT_EQ(px(xs, mesloc), White);

  EXPECT_FALSE(run_with_keys("", [&] { PrintRes(t, t, t); }));  // it waits for the key

  t.Fname[0] = 0;  // no test named yet
  EXPECT_TRUE(run_with_keys("Space", [&] { PrintRes(t, t, t); }));
  EXPECT_TRUE(shows(xs + 4, mesloc + 4, msg, White));
  EXPECT_FALSE(FileExists("res"));
}

// F8 pressed on a screen: the report of the loaded test, then that screen
// again.  The test is the 8-inch paraboloid of the examples, picked from the
// load panel's list.
class ReportFromScreen : public Report {
 protected:
  void SetUp() override {
    CopyExample("mirror8.vlm", dir);
  }
  Session s;
  bool run(const std::string& keys) {
    s = Session{};
    return run_with_keys("Enter Enter " + keys, [&] { RunVelmar(s); });
  }
  struct ScreenCase {
    const char* keys;  // from the setup panel to the screen
    ScreenId number;
    const char* title;
  };
  static constexpr ScreenCase screens[] = {
      {"", ScreenId::Setup, " <F2> Setup Panel -- mirror8.vlm "},
      {"F3", ScreenId::Readings, " <F3> KE Readings -- mirror8.vlm "},
      {"F4", ScreenId::Surface, " <F4> Surface Error Analysis -- mirror8.vlm "},
      {"F6", ScreenId::Diffraction, " <F6> Spot Diffraction Analysis -- mirror8.vlm "},
  };
  ::testing::AssertionResult ShowsTitle(const char* title) { return shows(message_text_x(title), 8, title, White); }
};

TEST_F(ReportFromScreen, WritesTheReportAndComesBack) {
  for (const ScreenCase& c : screens) {
    std::remove("mirror8.res");
    ASSERT_FALSE(run(std::string(c.keys) + " F8")) << c.title;
    EXPECT_EQ(s.screen.nav.shown, c.number) << c.title;
    EXPECT_EQ(s.screen.nav.next, c.number) << c.title;
    EXPECT_TRUE(ShowsTitle(c.title)) << c.title;
    std::string text = ReadBytes("mirror8.res");
    EXPECT_EQ(text.rfind("Filename = mirror8.vlm\n\nThere are  3 zones\n", 0), 0u) << text;
    // The effective radius of the opening 0 to 1.6: the mean of 1.131 and 0.8.
    EXPECT_NE(text.find("Zone    Xeff     Y1       Y2       Yave\n\n  1    0.966 "), std::string::npos) << text;
    EXPECT_NE(text.find("\n   100    "), std::string::npos) << text;
    EXPECT_STREQ(s.screen.Fname, "mirror8.vlm");
    EXPECT_EQ(s.screen.Modified, 0);
  }
  // Twice in a row: the second report replaces the first, whole.
  ASSERT_FALSE(run("F4 F8"));
  std::string once = ReadBytes("mirror8.res");
  ASSERT_FALSE(run("F4 F8 F8"));
  EXPECT_EQ(ReadBytes("mirror8.res"), once);
  EXPECT_EQ(s.screen.nav.shown, ScreenId::Surface);
}

TEST_F(ReportFromScreen, AReportThatCannotBeWrittenIsSaidAndTheScreenComesBack) {
  ASSERT_EQ(mkdir("mirror8.res", 0755), 0);  // a folder in the way, even for root
  const char* msg = " Error: The report file could not be written. Press any key ";
  int xs = 318 - 4 * static_cast<int>(std::strlen(msg));
  for (const ScreenCase& c : screens) {
    ASSERT_FALSE(run(std::string(c.keys) + " F8")) << c.title;  // waits on the message
    EXPECT_TRUE(shows(xs + 4, mesloc + 4, msg, White)) << c.title;
    EXPECT_EQ(px(xs + 1, mesloc + 1), Red) << c.title;

    ASSERT_FALSE(run(std::string(c.keys) + " F8 Space")) << c.title;
    EXPECT_EQ(s.screen.nav.shown, c.number) << c.title;
    EXPECT_TRUE(ShowsTitle(c.title)) << c.title;
    EXPECT_FALSE(shows(xs + 4, mesloc + 4, msg, White)) << c.title;
  }
}

// F8 killed at any point leaves the previous report whole, and never an
// empty one: the new report takes its name only once it is complete.
TEST_F(Report, AKilledReportLeavesTheOldOneWhole) {
  PerfectParaboloid();
  ASSERT_TRUE(run_with_keys("", [&] { PrintRes(t, t, t); }));
  const std::string old_text = ReadBytes("MIRROR.res");
  TestRecord changed = t;
  changed.RoC = 120;
  ASSERT_TRUE(run_with_keys("", [&] { PrintRes(changed, changed, changed); }));
  const std::string new_text = ReadBytes("MIRROR.res");
  ASSERT_NE(old_text, new_text);
  std::mt19937 rng(11);
  int seen_old = 0, seen_new = 0;
  for (int round = 0; round < 100; round++) {
    ASSERT_TRUE(run_with_keys("", [&] { PrintRes(t, t, t); }));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (;;) PrintRes(changed, changed, changed);
    }
    usleep(std::uniform_int_distribution<unsigned>(0, 20000)(rng));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const std::string text = ReadBytes("MIRROR.res");
    ASSERT_TRUE(text == old_text || text == new_text) << "round " << round << ": " << text.size() << " bytes";
    (text == old_text ? seen_old : seen_new)++;
  }
  EXPECT_GT(seen_old, 0);
  EXPECT_GT(seen_new, 0);
}

// A report name that is no regular file of the folder is refused with the
// report's message, nothing is written, and nothing waits on a pipe.
TEST_F(Report, ANameThatIsNoReportOfTheFolderIsRefused) {
  const char* msg = " Error: The report file could not be written. Press any key ";
  int xs = 318 - 4 * static_cast<int>(std::strlen(msg));
  std::string outside = make_temp_dir() + "/outside.res";
  WriteBytes(outside, "theirs");
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a pipe", [] { ASSERT_EQ(mkfifo("MIRROR.res", 0644), 0); }},
      {"a device", [] { ASSERT_EQ(symlink("/dev/null", "MIRROR.res"), 0); }},
      {"a link out of the folder", [&] { ASSERT_EQ(symlink(outside.c_str(), "MIRROR.res"), 0); }},
      {"a link to nothing", [] { ASSERT_EQ(symlink("gone.res", "MIRROR.res"), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("MIRROR.res");
    c.make();
    PerfectParaboloid();
    ASSERT_TRUE(finishes_within(10, [&] { run_with_keys("", [&] { PrintRes(t, t, t); }); })) << "F8 hung";
    EXPECT_FALSE(run_with_keys("", [&] { PrintRes(t, t, t); })) << "it waits on the message";
    EXPECT_TRUE(shows(xs + 4, mesloc + 4, msg, 15));
    EXPECT_EQ(ReadBytes(outside), "theirs");
    EXPECT_FALSE(FileExists("gone.res"));
    for (const auto& e : std::filesystem::directory_iterator("."))
      EXPECT_EQ(e.path().filename().string().rfind(".velmar-save-", 0), std::string::npos) << e.path();
  }
}

// A report that is a link to a file of the folder stays a link.
TEST_F(Report, ALinkInsideTheFolderStaysALink) {
  ASSERT_EQ(mkdir("reports", 0755), 0);
  WriteBytes("reports/mirror.txt", "old");
  ASSERT_EQ(symlink("reports/mirror.txt", "MIRROR.res"), 0);
  PerfectParaboloid();
  ASSERT_TRUE(run_with_keys("", [&] { PrintRes(t, t, t); }));
  struct stat st;
  ASSERT_EQ(lstat("MIRROR.res", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes("reports/mirror.txt"), kPerfectReport);
}

}  // namespace

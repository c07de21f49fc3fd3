// velmar compare on a small history folder, as the history of saves keeps it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/testfile.h"
#include "tests/app/command_fixture.h"
#include "tests/support/harness.h"

namespace {

// mirror8.vlm (dated 2025-01-01 12:00 UTC) and three earlier versions of it
// whose readings are the current ones scaled: the figuring approached the
// current state.
class History : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so `dir` must stay above `history`.
  // Each test gets a fixture object and thus a folder of its own.
  std::string dir = FolderWith({"mirror8", "mirror6mm"});
  std::string history = dir + "/.velmar/history/mirror8";
  // The list is not in order of date, so neither the order of writing nor that of plain names
  // gives the right table: '-' sorts before '.', which would put 20240108-100000-2.vlm ahead of
  // 20240108-100000.vlm.
  const std::vector<std::pair<std::string, double>> versions = {
      {"20240108-100000-2", 0.9}, {"20240101-100000", 0.6}, {"20240108-100000", 0.8}};

  void SetUp() override {
    std::filesystem::create_directories(history);
    for (const auto& [name, scale] : versions) {
      TestRecord t;
      std::FILE* in = std::fopen((dir + "/mirror8.vlm").c_str(), "r");
      ASSERT_TRUE(ReadFile(t, in, 0));
      std::fclose(in);
      // Zones count from 1 to MaxZones inclusive and sets from 0. The whole table is scaled,
      // whether or not the test uses all of it.
      for (int z = 1; z <= MaxZones; z++)
        for (int k = 0; k < MaxSets; k++) t.KEdata[z][k] *= scale;
      // The version is written under a bare name, so the current directory decides that it lands
      // in the history.
      InDirectory there(history);
      ASSERT_TRUE(WriteTestFile(t, (name + ".vlm").c_str()));
    }
    // The current file is dated by its modification time, the versions by their names. Writing
    // mirror8.vlm again after this would lose the date the tests expect.
    struct utimbuf when = {1735732800, 1735732800};  // 2025-01-01 12:00 UTC
    ASSERT_EQ(utime((dir + "/mirror8.vlm").c_str(), &when), 0);
  }

  // The weighted RMS error of a test as `velmar report --json` gives it.
  double ReportedRms(const std::string& file) {
    // `file` must end in .vlm, as its last 4 characters are replaced to name the JSON file. The
    // run leaves its output next to the test, in the history folder too, so the tests call it
    // after the comparison they check.
    RunVelmarIn(dir, "report --json '" + file + "'");
    std::string json = file.substr(0, file.size() - 4) + ".json";
    return JsonNumber(ReadBytes(dir + "/" + json), "\"results\"", "weighted_rms_inverse");
  }
};

// A newline at the end of the text adds no empty line, so the size is the number of lines printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST_F(History, TableOfEveryVersionOldestFirstWithTheReportsFigures) {
  Ran r = RunVelmarIn(dir, "compare --history mirror8 -o progress.png");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  // One heading, three versions and the current file.
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(lines[0].rfind("test", 0), 0u);
  const char* order[] = {"20240101-100000.vlm", "20240108-100000.vlm", "20240108-100000-2.vlm"};
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(lines[k + 1].rfind(".velmar/history/mirror8/" + std::string(order[k]), 0), 0u) << lines[k + 1];
    // The first 15 characters leave out both "-2" and ".vlm", so 20240108-100000-2.vlm gives
    // "2024-01-08 10:00", the same date as the version before it.
    std::string stem = std::string(order[k]).substr(0, 15);
    std::string date = stem.substr(0, 4) + "-" + stem.substr(4, 2) + "-" + stem.substr(6, 2) + " " +
                       stem.substr(9, 2) + ":" + stem.substr(11, 2);
    EXPECT_NE(lines[k + 1].find(date), std::string::npos) << lines[k + 1];
  }
  EXPECT_EQ(lines[4].rfind("mirror8.vlm", 0), 0u);
  EXPECT_NE(lines[4].find("2025-01-01 12:00"), std::string::npos) << lines[4];
  char rms[32];
  // The spaces around the figure make the whole column match: 1/12.3 would not be found in
  // 1/12.34.
  std::snprintf(rms, sizeof rms, " 1/%.3g ", ReportedRms("mirror8.vlm"));
  EXPECT_NE(lines[4].find(rms), std::string::npos) << "'" << rms << "' not in " << lines[4];
  std::snprintf(rms, sizeof rms, " 1/%.3g ", ReportedRms(".velmar/history/mirror8/20240101-100000.vlm"));
  EXPECT_NE(lines[1].find(rms), std::string::npos) << "'" << rms << "' not in " << lines[1];
}

// The title line shows S, centred as the program centres it.
::testing::AssertionResult TitleShows(const std::string& S) { return shows(message_text_x(S), 8, S, White); }

// Pixels of `colour` inside the plot area of the F4 frame.
int InPlot(const std::vector<int>& px, int colour) {
  // `px` holds one palette index a pixel, row after row, and must be a full screen. Rows 113 to
  // 311 and columns 94 to 592 are counted, which leaves out the title, the legend and the dates
  // below the plot.
  int n = 0;
  for (int y = 113; y < 312; y++)
    for (int x = 94; x < 593; x++) n += px[y * ScreenW + x] == colour;
  return n;
}

TEST_F(History, PlotsOneCurveAColourAndTheProgress) {
  // --history takes the name with its ending as well as without.
  Ran r = RunVelmarIn(dir, "compare --history mirror8.vlm -o out.png");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<int> curves = read_png_indices(dir + "/out.png");
  // InPlot indexes without a check, so the size has to be asserted before it.
  ASSERT_EQ(curves.size(), static_cast<std::size_t>(ScreenW * ScreenH));
  for (int colour : {White, Yellow, LightRed, LightGreen})
    EXPECT_GT(InPlot(curves, colour), 100) << "colour " << colour;
  EXPECT_EQ(InPlot(curves, LightMagenta), 0);  // the fifth colour: no fifth test
  ASSERT_TRUE(ShowPng(dir + "/out.png"));
  // The legend has a row for each test, oldest first, 12 pixels apart: from y 30 for the first to
  // y 66 for the fourth. The text stops at "1/", as the figure is checked in the table.
  EXPECT_TRUE(shows(50, 30, "mirror8    2024-01-01 10:00 1/", White)) << text_at(50, 30, 32, White);
  EXPECT_TRUE(shows(50, 66, "mirror8    2025-01-01 12:00 1/", White)) << text_at(50, 66, 32, White);
  EXPECT_TRUE(TitleShows(" Surface Error Comparison -- mirror8 ")) << text_at(174, 8, 37, White);

  // The second picture takes its name from the first, with -progress before the ending.
  std::vector<int> progress = read_png_indices(dir + "/out-progress.png");
  ASSERT_EQ(progress.size(), static_cast<std::size_t>(ScreenW * ScreenH));
  EXPECT_GT(InPlot(progress, Yellow), 100);      // weighted RMS
  EXPECT_GT(InPlot(progress, LightGreen), 100);  // Strehl
  ASSERT_TRUE(ShowPng(dir + "/out-progress.png"));
  EXPECT_TRUE(shows(93, 318, "2024-01-01 10:00", White)) << text_at(93, 318, 16, White);
}

TEST_F(History, ExplicitTestsAreSortedByDate) {
  // The newer test is given first. The version was written during this run, so its modification
  // time is later than that of mirror8.vlm; it comes first in the table only because its name
  // gives the date.
  Ran r = RunVelmarIn(dir, "compare mirror8.vlm .velmar/history/mirror8/20240101-100000.vlm -o two.png");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[1].rfind(".velmar/history/mirror8/20240101-100000.vlm", 0), 0u);
  EXPECT_EQ(lines[2].rfind("mirror8.vlm", 0), 0u);
  ASSERT_TRUE(ShowPng(dir + "/two.png"));
  EXPECT_TRUE(TitleShows(" Surface Error Comparison -- 2 tests ")) << text_at(174, 8, 37, White);
}

// The refusal is of the whole comparison: no table, no picture.
TEST_F(History, TestsOfDifferentMirrorsAreRefused) {
  Ran r = RunVelmarIn(dir, "compare mirror8.vlm mirror6mm.vlm -o no.png");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("mirror8.vlm and mirror6mm.vlm are tests of different mirrors"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
  struct stat st;
  EXPECT_NE(stat((dir + "/no.png").c_str(), &st), 0);
}

TEST_F(History, AnUnreadableVersionIsNamedAndTheOthersCompared) {
  // The date falls between two good versions, so the comparison has to go on past the damaged one.
  WriteBytes(history + "/20240102-100000.vlm", "3 1 0\n");
  Ran r = RunVelmarIn(dir, "compare --history mirror8");
  EXPECT_EQ(r.status, 1);
  // The message gives the path relative to the folder of the run; the + 1 drops the slash after
  // `dir`.
  EXPECT_EQ(r.err, "velmar compare: " + history.substr(dir.size() + 1) +
                       "/20240102-100000.vlm: damaged: it ends after 3 of its 98 numbers\n");
  // The table still has its heading and four tests, although the status is 1.
  EXPECT_EQ(Lines(r.out).size(), 5u) << r.out;
}

// Versions saved in the same second as the current file stand before it,
// and the newest version, which holds the current file's bytes (as every
// save keeps it), is the current file, listed once.
TEST_F(History, TheCurrentFileComesLastInItsSecondAndNoVersionTwice) {
  // The name is the very second that SetUp gives mirror8.vlm. The bytes are those of an older
  // version, so this one differs from the current file and must be listed.
  WriteBytes(history + "/20250101-120000Z.vlm", ReadBytes(history + "/20240101-100000.vlm"));
  WriteBytes(history + "/20250101-120000Z-2.vlm", ReadBytes(dir + "/mirror8.vlm"));
  Ran r = RunVelmarIn(dir, "compare --history mirror8");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  // The heading, the three versions of SetUp, the one with other bytes and the current file; the
  // copy of the current file is left out.
  ASSERT_EQ(lines.size(), 6u) << r.out;
  EXPECT_EQ(lines[4].rfind(".velmar/history/mirror8/20250101-120000Z.vlm", 0), 0u) << lines[4];
  EXPECT_EQ(lines[5].rfind("mirror8.vlm", 0), 0u) << lines[5];
  EXPECT_EQ(r.out.find("20250101-120000Z-2"), std::string::npos) << r.out;
}

}  // namespace

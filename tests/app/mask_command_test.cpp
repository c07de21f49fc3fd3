/*
 * Checks the mask command of velmar from its command line to its files: the printed zone table,
 * the refusals, the SVG drawing and the new test file. The command runs inside the test process
 * with descriptors 1 and 2 turned to temporary files, and the caught text is then either compared
 * whole or parsed back into rows of numbers. Tests that look at files work in a fresh temporary
 * folder, so a folder listing shows exactly what a run left behind. Expected figures come from
 * formulas worked out here or from reading the written test back with the program's own reader.
 * The last test hands such a file to the program itself and reads the screens it draws.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/mask.h"
#include "app/command_line.h"
#include "files/testfile.h"
#include "tests/app/command_fixture.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "ui/numtext.h"

namespace {

// What one run leaves: its exit status and the text of both streams. The status starts at -1,
// which is none of the statuses expected here (0, 1 and 2).
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Reads the whole stream from its start, wherever its position stands. Appending by the count
// read, not as a C string, keeps zero bytes in the text.
std::string slurp(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

// Runs `velmar mask ARGS` in this process, its output and messages caught.
Outcome run_mask(const std::vector<std::string>& args) {
  // The command line gets the same words a shell would pass, the program's name first, so the
  // options begin at index 2.
  std::vector<std::string> words = {"velmar", "mask"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of `words`, so `words` must not grow or change from here until
  // the run is over.
  for (std::string& w : words) argv.push_back(w.data());
  // The closing null follows the convention of main's argv; it is not counted in the size passed
  // below.
  argv.push_back(nullptr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // Text still buffered from before the run has to leave now, or it would be flushed into the
  // capture files and be taken for the command's output.
  std::fflush(stdout);
  std::fflush(stderr);
  // Copies of the real descriptors, kept so that the test runner's own output can be restored
  // after the run.
  int saved_out = dup(1), saved_err = dup(2);
  dup2(fileno(out), 1);
  dup2(fileno(err), 2);
  Outcome r;
  r.status = run_command_line(static_cast<int>(words.size()), argv.data(), nullptr);
  // Flushed while descriptors 1 and 2 still lead to the temporary files; later, the buffered end
  // of the output would go to the real streams and be missing from the result.
  std::fflush(stdout);
  std::fflush(stderr);
  // Restoring closes the duplicates of the temporary files on 1 and 2, but `out` and `err` keep
  // their own descriptors, so both can still be read.
  dup2(saved_out, 1);
  dup2(saved_err, 2);
  close(saved_out);
  close(saved_err);
  // The duplicated descriptors share one file position, which the run left at the end of the text;
  // slurp's rewind is what makes it readable.
  r.out = slurp(out);
  r.err = slurp(err);
  std::fclose(out);
  std::fclose(err);
  return r;
}

// The rows of the table: zone, inner, outer, effective, fixed, moving.
std::vector<std::vector<double>> table_rows(const std::string& out) {
  std::vector<std::vector<double>> rows;
  // The heading is matched to the letter, spacing included. Without it the result is empty, and
  // the callers' check of the row count fails.
  std::size_t at = out.find("Zone      Inner      Outer  Effective      Fixed     Moving\n");
  if (at == std::string::npos) return rows;
  std::istringstream in(out.substr(at));
  std::string line;
  // Drops the heading itself, since the search stopped at its first character.
  std::getline(in, line);
  // The table ends at an empty line, at the end of the output, or at the first line that does not
  // begin with six numbers.
  while (std::getline(in, line) && !line.empty()) {
    std::istringstream cells(line);
    std::vector<double> row(6);
    for (double& v : row) cells >> v;
    // Reaching the end of the line while reading the sixth number sets only eof, not fail, so a
    // row without trailing text is kept.
    if (cells.fail()) break;
    rows.push_back(row);
  }
  return rows;
}

// One run and what its table must show. X is the first zone's inner radius, 0 when the option is
// not given, and lengths are in the unit of the arguments. The digits are half a unit of the last
// printed place: 5e-4 for a radius with three decimals.
struct TableCase {
  std::vector<std::string> args;
  double Diam, RoC, X;
  int zones;
  double radius_digits, reading_digits;  // the printed precision
};

// The table against the formulas: equal-area edges, the program's
// effective radius, and the knife-edge positions of a perfect paraboloid,
// h^2 / R for a fixed source and half that for a moving one.
TEST(MaskCommand, TablePrintsTheZonesAndThePerfectReadings) {
  // Where --zones is absent the count is the suggested one: 200 mm is 7.87 in and gives 7, while
  // the even 8 in and 6 in lie midway between two odd numbers and take the upper, 9 and 7. The
  // third case also covers the --name=value form.
  const TableCase cases[] = {
      {{"--diameter", "200", "--roc", "1600"}, 200, 1600, 0, 7, 5e-4, 5e-5},
      {{"--diameter", "200", "--roc", "1600", "--first-inner", "20", "--zones", "5"},
       200,
       1600,
       20,
       5,
       5e-4,
       5e-5},
      {{"--diameter=8", "--roc=96.5", "--unit=in"}, 8, 96.5, 0, 9, 5e-5, 5e-6},
      {{"--unit", "in", "--diameter", "6", "--roc", "48", "--first-inner", "0.75"},
       6,
       48,
       0.75,
       7,
       5e-5,
       5e-6},
  };
  for (const TableCase& c : cases) {
    std::string dir = make_temp_dir();
    InDirectory in(dir);
    Outcome r = run_mask(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    auto rows = table_rows(r.out);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.zones)) << r.out;
    double rim = c.Diam / 2, X = c.X;
    for (int k = 1; k <= c.zones; k++) {
      const std::vector<double>& row = rows[k - 1];
      // Equal areas mean that the squares of the edges rise in equal steps from X^2 to rim^2. For
      // 200 mm, X = 0 and 7 zones, zone 1 ends at sqrt(10000 / 7) = 37.796 and zone 2 at
      // sqrt(20000 / 7) = 53.452.
      double inner = std::sqrt(X * X + (rim * rim - X * X) * (k - 1) / c.zones);
      double outer = std::sqrt(X * X + (rim * rim - X * X) * k / c.zones);
      // The effective radius is halfway between the root mean square and the plain mean of the two
      // edges. Zone 1 above: (26.726 + 18.898) / 2 = 22.812, so with R = 1600 the readings are
      // 0.3252 fixed and 0.1626 moving.
      double h = (std::sqrt((inner * inner + outer * outer) / 2) + (inner + outer) / 2) / 2;
      EXPECT_EQ(row[0], k) << r.out;
      EXPECT_NEAR(row[1], inner, c.radius_digits) << "zone " << k << "\n" << r.out;
      EXPECT_NEAR(row[2], outer, c.radius_digits) << "zone " << k << "\n" << r.out;
      EXPECT_NEAR(row[3], h, c.radius_digits) << "zone " << k << "\n" << r.out;
      EXPECT_NEAR(row[4], h * h / c.RoC, c.reading_digits) << "zone " << k << "\n" << r.out;
      EXPECT_NEAR(row[5], h * h / (2 * c.RoC), c.reading_digits) << "zone " << k << "\n" << r.out;
    }
    EXPECT_EQ(Listing(dir), "") << "no file without -o or --test";
  }
}

// All normals of a sphere meet at its centre of curvature, so the knife does not move from zone to
// zone. 150 mm is 5.91 in, nearest to the odd number 5, hence five rows.
TEST(MaskCommand, SphereReadsZero) {
  std::string dir = make_temp_dir();
  InDirectory in(dir);
  Outcome r = run_mask({"--diameter", "150", "--roc", "1200", "--conic", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = table_rows(r.out);
  ASSERT_EQ(rows.size(), 5u) << r.out;
  for (const auto& row : rows) {
    EXPECT_EQ(row[4], 0);
    EXPECT_EQ(row[5], 0);
  }
  // A negative zero compares equal to 0 and would pass the checks above; only the text shows its
  // sign.
  EXPECT_EQ(r.out.find("-0.0"), std::string::npos) << r.out;
}

TEST(MaskCommand, SaysHowTheZoneCountWasChosen) {
  std::string dir = make_temp_dir();
  InDirectory in(dir);
  Outcome suggested = run_mask({"--diameter", "200", "--roc", "1600"});
  EXPECT_NE(suggested.out.find("7 zones of equal area from radius 0 mm to the edge; openings "
                               "33.333 mm above and below the centre\nZone count: the odd number "
                               "nearest the diameter in inches (7.87), within 3 to 15\n"),
            std::string::npos)
      << suggested.out;
  // A given count changes the explanation line as well, and may be even. In inches the opening is
  // printed with four decimals, in millimetres with three.
  Outcome given = run_mask({"--diameter", "8", "--unit", "in", "--roc", "64", "--zones", "4",
                            "--first-inner", "0.5", "--opening", "1.5"});
  EXPECT_NE(given.out.find("4 zones of equal area from radius 0.5 in to the edge; openings 1.5000 "
                           "in above and below the centre\nZone count: given with --zones\n"),
            std::string::npos)
      << given.out;
}

// The message is the text after "velmar mask: ", without the line end; it is compared whole.
struct BadCase {
  std::vector<std::string> args;
  const char* message;
};

// Each bad input: one line naming the option, exit status 2, no file.
TEST(MaskCommand, BadInputIsOneLineNamingTheOption) {
  const std::vector<std::string> ok = {"--diameter", "200", "--roc", "1600"};
  // Puts the bad option after a valid mirror and asks for both a drawing and a new test, so the
  // empty folder checked below shows that the refusal comes before either is written.
  auto plus = [&](std::vector<std::string> more) {
    std::vector<std::string> a = ok;
    a.insert(a.end(), more.begin(), more.end());
    a.insert(a.end(), {"-o", "m.svg", "--test", "new"});
    return a;
  };
  // Some cases sit right at a limit: --first-inner 100 equals the radius and is refused, and a
  // name of 76 characters is one too long. 40000 in is 1016000 mm, just over 1e6. Fifteen zones
  // between 95 and 100 mm are only about 0.33 mm wide each. A conic of constant 500 ends at R /
  // sqrt(501) = 71.5 mm, short of the 100 mm edge. "-o m.vlm" clashes with "--test m" because the
  // test's name gets .vlm added.
  const BadCase cases[] = {
      {{"--diameter", "0", "--roc", "1600"}, "--diameter must be a positive number, not 0"},
      {{"--diameter", "-200", "--roc", "1600"}, "--diameter must be a positive number, not -200"},
      {{"--diameter", "wide", "--roc", "1600"}, "--diameter needs a number, not 'wide'"},
      {{"--diameter", "inf", "--roc", "1600"}, "--diameter needs a number, not 'inf'"},
      {{"--diameter", "0x10", "--roc", "1600"}, "--diameter needs a number, not '0x10'"},
      {{"--diameter", "1e-320", "--roc", "1600"},
       "--diameter must lie between 1e-6 and 1e6 mm, as the setup panel holds it, not 1e-320"},
      {{"--diameter", "1e154", "--roc", "1600"},
       "--diameter must lie between 1e-6 and 1e6 mm, as the setup panel holds it, not 1e154"},
      {{"--diameter", "40000", "--roc", "1600", "--unit", "in"},
       "--diameter must lie between 1e-6 and 1e6 mm, as the setup panel holds it, not 40000 in"},
      {{"--diameter", "200", "--roc", "0"}, "--roc must be a positive number, not 0"},
      {{"--diameter", "200", "--roc", "-5"}, "--roc must be a positive number, not -5"},
      {{"--diameter", "200", "--roc", "nan"}, "--roc needs a number, not 'nan'"},
      {{"--diameter", "200", "--roc", " 1600"}, "--roc needs a number, not ' 1600'"},
      {plus({"--zones", "1"}), "--zones must be a whole number from 2 to 15"},
      {plus({"--zones", "16"}), "--zones must be a whole number from 2 to 15"},
      {plus({"--zones", "5.5"}), "--zones must be a whole number from 2 to 15"},
      {plus({"--first-inner", "100"}),
       "--first-inner must be at least 0 and below the mirror's radius"},
      {plus({"--first-inner", "150"}),
       "--first-inner must be at least 0 and below the mirror's radius"},
      {plus({"--first-inner", "-1"}),
       "--first-inner must be at least 0 and below the mirror's radius"},
      {plus({"--opening", "100.5"}), "--opening must be positive and at most the mirror's radius"},
      {plus({"--opening", "0"}), "--opening must be a positive number, not 0"},
      {plus({"--opening", "1e-300"}),
       "--opening must lie between 1e-6 and 1e6 mm, as the setup panel holds it, not 1e-300"},
      {plus({"--unit", "cm"}), "--unit must be mm or in"},
      {plus({"--paper", "a3"}), "--paper must be a4 or letter"},
      {plus({"--zones", "15", "--first-inner", "95"}),
       "--zones: 15 zones are too narrow to keep 1.2 mm of card between the openings"},
      {plus({"--conic", "parabola"}), "--conic needs a number, not 'parabola'"},
      {plus({"--conic", "500"}),
       "--conic: a conic of constant 500 and radius of curvature 1600 does not reach the mirror's "
       "edge"},
      {{"--roc", "1600"}, "--diameter is needed (velmar mask --help)"},
      {{"--diameter", "200"}, "--roc is needed (velmar mask --help)"},
      {{"--diameter", "200", "--roc"}, "--roc needs a value"},
      {{"--diameter=200", "--roc=-3"}, "--roc must be a positive number, not -3"},
      {{"--diameter=200", "--roc=1600", "--zones="}, "--zones needs a value"},
      {{"--diameter=200", "--roc", "1600", "--tests=a"},
       "unknown option --tests=a (velmar mask --help lists them)"},
      {{"--diameter", "200", "--diameter", "100", "--roc", "1600"}, "--diameter is given twice"},
      {plus({"--zone", "5"}), "unknown option --zone (velmar mask --help lists them)"},
      {plus({"zones"}), "zones is not an option (velmar mask --help lists them)"},
      {{"--diameter", "200", "--roc", "1600", "-o", "--test", "a"}, "-o needs a value"},
      {{"--diameter", "200", "--roc", "1600", "-o", ""}, "-o needs a file name"},
      {{"--diameter", "200", "--roc", "1600", "-o", "m.vlm", "--test", "m"},
       "-o and --test name the same file"},
      {{"--diameter", "1e150", "--roc", "1e150", "--conic", "-1e300"},
       "--diameter must lie between 1e-6 and 1e6 mm, as the setup panel holds it, not 1e150"},
      {{"--diameter", "200", "--roc", "1600", "--conic", "-1e300"},
       "--conic: a conic of constant -1e+300 gives readings larger than the radius of curvature "
       "1600"},
      {{"--diameter", "200", "--roc", "1600", "--test", "sub/new"},
       "--test needs a plain file name of this folder (no path), at most 75 characters"},
      {{"--diameter", "200", "--roc", "1600", "--test", std::string(76, 'n')},
       "--test needs a plain file name of this folder (no path), at most 75 characters"},
  };
  for (const BadCase& c : cases) {
    std::string dir = make_temp_dir();
    InDirectory in(dir);
    Outcome r = run_mask(c.args);
    // Status 2 stands for bad input; a file that cannot be written, or a test that already exists,
    // gives 1.
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, "velmar mask: " + std::string(c.message) + "\n");
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(Listing(dir), "") << c.message;
  }
}

TEST(MaskCommand, HelpShowsTheOptions) {
  // Help is given even though a bad diameter comes before -h, so asking for it takes precedence
  // over checking the values.
  Outcome r = run_mask({"--diameter", "-1", "-h"});
  EXPECT_EQ(r.status, 0);
  // rfind from position 0 can match only at the very start, so the usage line must be the first
  // output.
  EXPECT_EQ(r.out.rfind("usage: velmar mask --diameter D --roc R", 0), 0u) << r.out;
  for (const char* option :
       {"--unit", "--zones", "--conic", "--first-inner", "--opening", "-o", "--test", "--paper"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(MaskCommand, WritesTheDrawing) {
  std::string dir = make_temp_dir();
  InDirectory in(dir);
  Outcome r = run_mask({"--diameter", "200", "--roc", "1600", "-o", "mask.svg"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string svg = ReadBytes("mask.svg");
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  EXPECT_NE(svg.find("width=\""), std::string::npos);
  // The closing tag and its line end, seven characters, must be the last bytes, which a drawing
  // cut short would not have.
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_NE(r.out.find("Mask drawing: mask.svg"), std::string::npos) << r.out;
  // An existing drawing is replaced, whole.
  r = run_mask({"--diameter", "100", "--roc", "800", "-o", "mask.svg"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The second mirror is half the size, so an unchanged file would mean that the old drawing was
  // kept.
  EXPECT_NE(ReadBytes("mask.svg"), svg);
  EXPECT_EQ(Listing(dir), "mask.svg\n");
}

// A mirror wider than the sheet: pages NAME-1.svg ... of the paper's size,
// each named on the output.
TEST(MaskCommand, WritesALargeMirrorsDrawingAsPagesOfThePaper) {
  // The capitals in the second name check that --paper is read without regard to case.
  for (const char* paper : {"a4", "LETTER"}) {
    std::string dir = make_temp_dir();
    InDirectory in(dir);
    Outcome r = run_mask({"--diameter", "16", "--roc", "144", "--unit", "in", "--paper", paper,
                          "-o", "big.svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The number goes before the extension, and no plain big.svg is left beside the pages.
    EXPECT_EQ(Listing(dir), "big-1.svg\nbig-2.svg\nbig-3.svg\nbig-4.svg\nbig-5.svg\nbig-6.svg\n");
    EXPECT_NE(r.out.find("Mask drawing: 6 pages, big-1.svg big-2.svg big-3.svg big-4.svg big-5.svg "
                         "big-6.svg"),
              std::string::npos)
        << r.out;
    // Widths are in inches on both papers: A4 is 210 mm, and 210 / 25.4 = 8.2677.
    std::string width = std::string(paper) == "a4" ? "width=\"8.2677in\"" : "width=\"8.5000in\"";
    for (int k = 1; k <= 6; k++)
      EXPECT_NE(ReadBytes("big-" + std::to_string(k) + ".svg").find(width), std::string::npos) << k;
  }
}

TEST(MaskCommand, ADrawingThatCannotBeWrittenIsSaid) {
  std::string dir = make_temp_dir();
  InDirectory in(dir);
  Outcome r = run_mask({"--diameter", "200", "--roc", "1600", "-o", "no/such/folder/mask.svg"});
  // The input is good and only the writing fails, hence status 1. The missing folders are not
  // created either, as the empty listing shows.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velmar mask: no/such/folder/mask.svg could not be written\n");
  EXPECT_EQ(Listing(dir), "");
}

// The new test: this mirror, these zones as inner and outer radii, one set
// of readings at zero; the mask check passes on what the reader reads.
TEST(MaskCommand, WritesTheNewTest) {
  std::string dir = make_temp_dir();
  InDirectory in(dir);
  Outcome r = run_mask({"--diameter", "8", "--roc", "96.5", "--unit", "in", "--first-inner", "0.6",
                        "--conic", "-1.05", "--test", "mirror"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("New test: mirror.vlm"), std::string::npos) << r.out;
  std::FILE* f = std::fopen("mirror.vlm", "r");
  ASSERT_NE(f, nullptr);
  TestDescription d;
  // Reading with the program's own reader checks the file's format together with its values.
  EXPECT_TRUE(ReadFile(d, f, 0));
  std::fclose(f);
  EXPECT_EQ(MaskError(d), MaskValid);
  EXPECT_EQ(d.Nmask, 9);
  // Type 1 holds each zone as inner and outer radius, and unit 1 is inches; the setup panel shows
  // the type as "Inner/Outer".
  EXPECT_EQ(d.Mtype2, 1);
  EXPECT_EQ(d.Unit, 1);
  EXPECT_EQ(d.Moving, 0);
  EXPECT_EQ(d.NKE, 1);
  EXPECT_EQ(d.RoC, 96.5);
  EXPECT_EQ(d.Diam, 8);
  EXPECT_EQ(d.Def, -1.05);
  // Zones count from 1, with index 0 the inner and 1 the outer edge. The two ends, 0.6 and the rim
  // at 4, must come back exactly; the edges between them are compared below only to the table's
  // four decimals.
  EXPECT_EQ(d.Mask[1][0], 0.6);
  EXPECT_EQ(d.Mask[9][1], 4);
  auto rows = table_rows(r.out);
  ASSERT_EQ(rows.size(), 9u);
  for (int z = 1; z <= 9; z++) {
    EXPECT_NEAR(d.Mask[z][0], rows[z - 1][1], 5e-5) << z;
    EXPECT_NEAR(d.Mask[z][1], rows[z - 1][2], 5e-5) << z;
    // The test file stores edges only, so this radius is worked out from them and must agree with
    // the table's Effective column.
    EXPECT_NEAR(EffectiveRadius(d, z), rows[z - 1][3], 5e-5) << z;
    // Every slot of the zone is looked at, not just the one set that NKE counts.
    for (double reading : d.KEdata[z]) EXPECT_EQ(reading, 0) << z;
  }
  // "mirror.vlm" is taken as it is, not as mirror.vlm.vlm.
  r = run_mask({"--diameter", "8", "--roc", "96.5", "--unit", "in", "--test", "other.vlm"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(FileExists("other.vlm"));
}

// The two names differ in letter case or in the extension, yet stand for the same test.
struct RefusalCase {
  const char* existing;  // the file already there
  const char* name;      // the --test name asked for
};

// An existing test, in any case of its name, is never replaced: status 1,
// a message, the old file as it was, and no drawing either.
TEST(MaskCommand, NeverReplacesATest) {
  const RefusalCase cases[] = {
      {"mirror.vlm", "mirror"}, {"MIRROR.VLM", "mirror"}, {"Mirror.vlm", "mirror.vlm"}};
  for (const RefusalCase& c : cases) {
    std::string dir = make_temp_dir();
    InDirectory in(dir);
    {
      // The inner block closes the stream, so the old text is in the file before the command looks
      // at the folder.
      std::ofstream old(c.existing);
      old << "the old test\n";
    }
    Outcome r = run_mask({"--diameter", "200", "--roc", "1600", "-o", "m.svg", "--test", c.name});
    EXPECT_EQ(r.status, 1) << c.existing;
    // The message gives the name as the folder has it, not as it was typed: asking for "mirror"
    // beside MIRROR.VLM names MIRROR.VLM.
    EXPECT_EQ(r.err, "velmar mask: " + std::string(c.existing) +
                         " exists and is never replaced; choose another --test name\n");
    // Not even the table is printed, so the existing test is noticed before any output.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadBytes(c.existing), "the old test\n");
    // Only the old file is there: m.svg was asked for too, and must not be drawn when the test is
    // refused.
    EXPECT_EQ(Listing(dir), std::string(c.existing) + "\n");
  }
}

TEST(MaskCommand, ZonesTooFineForTheCardAreRefusedAndLeaveNoFile) {
  std::string dir = make_temp_dir();
  InDirectory in(dir);
  // 0.00002 mm lies above the lower limit of 1e-6 mm, so the diameter passes its own check and the
  // refusal comes from the width of the zones.
  Outcome r = run_mask({"--diameter", "0.00002", "--roc", "1", "--zones", "15", "--test", "tiny"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "velmar mask: --zones: 15 zones are too narrow to keep 1.2 mm of card between the "
            "openings\n");
  EXPECT_FALSE(FileExists("tiny.vlm"));
  EXPECT_FALSE(FileExists(".velmar")) << "a refused test has no history either";
}

// Through the program: the load panel opens the new test, the setup panel
// shows its zones with the table's radii, and F4 passes the mask check.
TEST(MaskCommand, TheProgramOpensTheNewTest) {
  std::string dir = make_temp_dir();
  {
    InDirectory in(dir);
    Outcome r =
        run_mask({"--diameter", "200", "--roc", "1600", "--first-inner", "15", "--test", "new"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // The expected radii come from the file as read back, so the screen is compared with what the
  // program itself loads.
  std::FILE* f = std::fopen((dir + "/new.vlm").c_str(), "r");
  ASSERT_NE(f, nullptr);
  TestDescription d;
  ReadFile(d, f, 0);
  std::fclose(f);
  std::filesystem::copy_file(VELMAR_SOURCE_DIR "/examples/bessel.dat", dir + "/bessel.dat");

  int status = -1;
  // The first Enter passes the intro and the second opens the only test listed. Each "shot" saves
  // the screen as a PNG of that name. Esc ends at once, without the save panel, because nothing in
  // the test was changed.
  EXPECT_EQ(run_replay(dir, "Enter Enter shot setup F4 shot surface Esc", &status), "ended\n");
  EXPECT_EQ(status, 0);

  constexpr int Green = 2, White = 15, Cyan = 3;
  ASSERT_TRUE(ShowPng(dir + "/setup.png"));
  const std::string title = " <F2> Setup Panel -- new.vlm ";
  // Titles are centred on x = 322 with characters 8 pixels wide, so half the width is 4 per
  // character: these 29 start at 322 - 116 = 206.
  EXPECT_TRUE(shows(322 - 4 * int(title.size()), 8, title, White));
  EXPECT_TRUE(shows(374, 29, "7", Cyan)) << text_at(374, 29, 2, Cyan);
  EXPECT_TRUE(shows(374, 44, "Inner/Outer", Green));
  EXPECT_TRUE(shows(374, 59, "Millimeters", Green));
  // Rows are 15 pixels apart, zone 1 at y = 174 and zone 7 at y = 264; the columns start at x =
  // 206, 306 and 406.
  for (int z = 1; z <= 7; z++) {
    const double shown[3] = {d.Mask[z][0], d.Mask[z][1], EffectiveRadius(d, z)};
    for (int k = 0; k < 3; k++) {
      char S[40];
      gcvt_text(shown[k], 5, S, sizeof S);
      // The two stored edges are drawn in green, the effective radius worked out from them in
      // white.
      int colour = k < 2 ? Green : White;
      EXPECT_TRUE(shows(206 + 100 * k, 159 + 15 * z, S, colour))
          << "zone " << z << " column " << k << ": " << S << " expected, "
          << text_at(206 + 100 * k, 159 + 15 * z, 7, colour) << " shown";
    }
  }
  ASSERT_TRUE(ShowPng(dir + "/surface.png"));
  // This title appears only if the mask check passed; an invalid mask leads back to the setup
  // panel with an error message instead.
  const std::string surface = " <F4> Surface Error Analysis -- new.vlm ";
  EXPECT_TRUE(shows(322 - 4 * int(surface.size()), 8, surface, White));
}

}  // namespace

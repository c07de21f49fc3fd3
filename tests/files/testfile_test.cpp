/*
 * Checks how WriteTestFile writes a test and how ReadFile loads it back, with the mirror 8 example
 * as the known text. Mirror8Text gives that text, WithNumber and FirstNumbers damage or shorten
 * it, and LoadText passes the result through a real file. Scribble fills a record with odd values
 * before a load, so a field that the reader forgets shows up in the comparison. The tests at the
 * end make writing fail and require the old file to survive.
 */
#include "files/testfile.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <dirent.h>
#include <sys/mount.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/mask.h"
#include "tests/support/files.h"
#include "tests/support/records.h"

namespace {

// The text holds 98 numbers: 3 on each of the first two lines, 45 for the zones, then Mtype2 and
// NKE, and 45 for sets 2 to 4. Counted from 0, zone i starts at 6 + 3 * (i - 1), Mtype2 is 51, NKE
// is 52, and set 2 of zone i is 53 + 3 * (i - 1). Index 10 is thus the outer value of zone 2, and
// 59 is set 2 of zone 3.
std::string Mirror8Text() {
  std::string s = "3 1 0\n96.500000 8.000000 -1.000000\n";
  s += "0.000000 1.600000 0.012000\n1.600000 2.800000 0.040000\n2.800000 4.000000 0.085000\n";
  for (int i = 4; i <= 15; ++i) s += "0.000000 0.000000 0.000000\n";
  s += "1 2\n";
  const char* set2[3] = {"0.013000\n", "0.042000\n", "0.083000\n"};
  for (int i = 1; i <= 15; ++i) {
    s += i <= 3 ? set2[i - 1] : "0.000000\n";
    // Sets 3 and 4 have their lines although NKE is 2, so the length of the file does not depend
    // on the counts in it.
    s += "0.000000\n0.000000\n";
  }
  return s;
}

// Loads `path` into t the way the load panel does.
bool Load(TestRecord& t, const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "r");
  EXPECT_NE(in, nullptr) << path;
  if (in == nullptr) return false;
  bool ok = ReadFile(t, in, 0);
  std::fclose(in);
  return ok;
}

bool LoadText(TestRecord& t, const std::string& text) {
  WriteBytes("in.vlm", text);
  return Load(t, "in.vlm");
}

// Every stored field of a record, for comparing two loads.
std::string Stored(const TestRecord& t) {
  char buf[128];
  std::string s;
  std::snprintf(buf, sizeof buf, "%d %d %d %d %d|", t.Nmask, t.Unit, t.Moving, t.Mtype2, t.NKE);
  s += buf;
  std::snprintf(buf, sizeof buf, "%.17g %.17g %.17g|", t.RoC, t.Diam, t.Def);
  s += buf;
  for (int i = 1; i <= 15; ++i) {
    std::snprintf(buf, sizeof buf, "%.17g %.17g", t.Mask[i][0], t.Mask[i][1]);
    s += buf;
    // Columns 0 to 3 are the four sets kept in the file. Column 4 is cleared by a reset but not
    // stored, so it is left out here.
    for (int k = 0; k < 4; ++k) {
      std::snprintf(buf, sizeof buf, " %.17g", t.KEdata[i][k]);
      s += buf;
    }
    s += "|";
  }
  return s;
}

// A record whose every stored and reset field differs from a new test.
void Scribble(TestRecord& t) {
  // The values of a new test are 3, 1, 0, 1 and 1 for these five fields, so none of them can pass
  // by chance.
  t.Nmask = 9;
  t.Unit = 0;
  t.Moving = 1;
  t.Mtype2 = 0;
  t.NKE = 4;
  t.RoC = 11;
  t.Diam = 22;
  t.Def = 0.5;
  for (int i = 1; i <= 15; ++i) {
    t.Mask[i][0] = t.Mask[i][1] = 7;
    t.KE[i] = 8;
    for (int k = 0; k <= 4; ++k) t.KEdata[i][k] = 9;
  }
}

TestRecord NewTest() {
  TestRecord t;
  ReadFile(t, nullptr, 1);
  return t;
}

using TestFileFormat = InTempDir;

TEST_F(TestFileFormat, WritesTheMirror8ExampleByteForByte) {
  TestRecord t;
  describe_mirror8(t);
  ASSERT_TRUE(WriteTestFile(t, t.Fname));
  std::string written = ReadBytes("mirror8.vlm");
  EXPECT_EQ(written, Mirror8Text());
  EXPECT_EQ(written, ReadBytes(SourcePath("examples/mirror8.vlm")));
  int lines = 0;
  for (char c : written) lines += c == '\n';
  // 1 + 1 + 15 + 1 + 45 lines.
  EXPECT_EQ(lines, 63);
}

TEST_F(TestFileFormat, ReadsTheMirror8Example) {
  TestRecord t;
  Scribble(t);
  ASSERT_TRUE(Load(t, SourcePath("examples/mirror8.vlm")));
  TestRecord want;
  ReadFile(want, nullptr, 1);
  describe_mirror8(want);
  EXPECT_EQ(Stored(t), Stored(want));
}

TEST_F(TestFileFormat, NewTestResetsEverything) {
  TestRecord t;
  Scribble(t);
  // These two columns lie just outside the reset, which covers columns 0 and 1 of Mask and 0 to 4
  // of KEdata.
  t.Mask[4][2] = 3.5;
  t.KEdata[4][5] = 6.5;
  EXPECT_TRUE(ReadFile(t, nullptr, 1));
  EXPECT_EQ(t.Nmask, 3);
  EXPECT_EQ(t.Unit, 1);
  EXPECT_EQ(t.Moving, 0);
  EXPECT_EQ(t.Mtype2, 1);
  EXPECT_EQ(t.NKE, 1);
  EXPECT_EQ(t.RoC, 0.0);
  EXPECT_EQ(t.Diam, 0.0);
  EXPECT_EQ(t.Def, -1.0);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_EQ(t.Mask[i][0], 0.0);
    EXPECT_EQ(t.Mask[i][1], 0.0);
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(t.KEdata[i][k], 0.0);
  }
  // Not part of a test description: left as they were.
  EXPECT_EQ(t.Mask[4][2], 3.5);
  EXPECT_EQ(t.KEdata[4][5], 6.5);
}

TEST_F(TestFileFormat, RoundTripKeepsSixDecimalsAndUnusedZonesAndSets) {
  TestRecord t = NewTest();
  t.Nmask = 5;
  t.NKE = 1;
  t.Unit = 0;
  t.Moving = 1;
  t.Mtype2 = 0;
  t.RoC = 2451.1234567;
  t.Diam = 152.4;
  t.Def = -1.0000004;
  for (int i = 1; i <= 15; ++i) {
    t.Mask[i][0] = i * 3.25;
    // Zone 1 gets -0.0000006 and zone 2 gets -0.0000012; both come back as -0.000001, so the sixth
    // decimal is rounded and not cut off.
    t.Mask[i][1] = -i * 0.0000006;
    // Zone 9 set 3 gets 9 + 2 / 8 and a trace that the file loses, so 9.25 comes back. Zones above
    // Nmask and sets above NKE are filled too, because the file keeps them.
    for (int k = 0; k < 4; ++k) t.KEdata[i][k] = 0.0000004 + i + k / 8.0;
  }
  t.KEdata[15][3] = 123456789.987654321;
  std::strcpy(t.Fname, "round.vlm");
  ASSERT_TRUE(WriteTestFile(t, t.Fname));
  TestRecord back;
  ASSERT_TRUE(Load(back, "round.vlm"));

  struct Case {
    const char* what;
    double got, want;
  } cases[] = {
      {"RoC", back.RoC, 2451.123457},
      {"Diam", back.Diam, 152.4},
      {"Def", back.Def, -1.0},
      {"zone 1 outer, -6e-7", back.Mask[1][1], -0.000001},
      {"zone 2 outer, -1.2e-6", back.Mask[2][1], -0.000001},
      {"zone 15 inner", back.Mask[15][0], 48.75},
      {"zone 15 outer", back.Mask[15][1], -0.000009},
      {"zone 1 set 1", back.KEdata[1][0], 1.0},
      {"zone 9 set 3 (beyond NKE)", back.KEdata[9][2], 9.25},
      {"zone 12 set 4 (beyond Nmask)", back.KEdata[12][3], 12.375},
      {"zone 15 set 4, large", back.KEdata[15][3], 123456789.987654},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(back.Nmask, 5);
  EXPECT_EQ(back.NKE, 1);
  EXPECT_EQ(back.Unit, 0);
  EXPECT_EQ(back.Moving, 1);
  EXPECT_EQ(back.Mtype2, 0);

  t.KEdata[1][0] = 0.0000004;
  ASSERT_TRUE(WriteTestFile(t, t.Fname));
  ASSERT_TRUE(Load(back, "round.vlm"));
  EXPECT_EQ(back.KEdata[1][0], 0.0);
  // A second save of what was loaded writes the same bytes again.
  std::string first = ReadBytes("round.vlm");
  std::strcpy(back.Fname, "again.vlm");
  // The loaded values already have six decimals, so writing them again loses nothing more.
  ASSERT_TRUE(WriteTestFile(back, back.Fname));
  EXPECT_EQ(ReadBytes("again.vlm"), first);
}

// Files that are complete: each loads without damage to the same record.
TEST_F(TestFileFormat, LayoutVariantsLoadLikeTheCanonicalFile) {
  const std::string canon = Mirror8Text();
  std::string crlf, spread, dosEnd = canon + "\x1a";
  for (char c : canon) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // Several numbers on a line, blank lines and tabs between them.
  for (std::size_t i = 0; i < canon.size(); ++i) {
    char c = canon[i];
    // The index of the line end picks what replaces it. The first is at 5, and 5 % 3 = 2 gives
    // three spaces, which joins 3 1 0 to the RoC line.
    if (c == '\n')
      spread += (i % 3 == 0) ? "\n\n" : (i % 3 == 1 ? " \t" : "   ");
    else
      spread += c;
  }
  // Once the 98th number is in, what follows does not count: trailing words or an end-of-file mark
  // leave the load complete.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"canonical", canon},
      {"CR LF line ends", crlf},
      {"CR LF and a DOS end-of-file mark", crlf + "\x1a"},
      {"DOS end-of-file mark", dosEnd},
      {"spread over lines", spread},
      {"no final newline", canon.substr(0, canon.size() - 1)},
      {"text after the last number", canon + "trailing words\n"},
  };
  TestRecord want;
  ASSERT_TRUE(LoadText(want, canon));
  for (const Case& c : cases) {
    TestRecord t;
    Scribble(t);
    EXPECT_TRUE(LoadText(t, c.text)) << c.what;
    EXPECT_EQ(Stored(t), Stored(want)) << c.what;
  }
}

TEST_F(TestFileFormat, SeventeenLineFileHoldsOneSet) {
  std::string canon = Mirror8Text();
  std::size_t cut = 0;
  // cut ends just behind the 17th line end, after 2 header lines and 15 zone lines, or 51 numbers.
  // Mtype2, NKE and the further sets are then absent and take the values of a new test.
  for (int lines = 0; lines < 17; ++cut) lines += canon[cut] == '\n';
  const std::string seventeen = canon.substr(0, cut);
  const std::string variants[] = {seventeen, seventeen.substr(0, cut - 1), seventeen + "\n\n"};
  for (const std::string& text : variants) {
    TestRecord t;
    Scribble(t);
    EXPECT_TRUE(LoadText(t, text));
    EXPECT_EQ(t.Nmask, 3);
    EXPECT_EQ(t.Mtype2, 1);
    EXPECT_EQ(t.NKE, 1);
    EXPECT_DOUBLE_EQ(t.RoC, 96.5);
    EXPECT_DOUBLE_EQ(t.KEdata[3][0], 0.085);
    EXPECT_DOUBLE_EQ(t.Mask[3][1], 4.0);
    // Scribble left 9 in these columns, so 0 shows that the load cleared them.
    for (int i = 1; i <= 15; ++i)
      for (int k = 1; k < 4; ++k) EXPECT_EQ(t.KEdata[i][k], 0.0);
  }
}

// Replaces the n-th number (0-based) of the canonical text by `word`.
std::string WithNumber(int n, const std::string& word) {
  std::string s = Mirror8Text();
  // pos steps from number to number and stops at the first character of the n-th, so the number
  // alone is replaced and the blanks around it stay.
  std::size_t pos = 0;
  for (int i = 0; i <= n; ++i) {
    pos = s.find_first_not_of(" \n", pos);
    if (i == n) break;
    pos = s.find_first_of(" \n", pos);
  }
  std::size_t end = s.find_first_of(" \n", pos);
  return s.substr(0, pos) + word + s.substr(end);
}

// Cuts the canonical text after its first n numbers.
std::string FirstNumbers(int n) {
  std::string s = Mirror8Text();
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = s.find_first_not_of(" \n", pos);
    pos = s.find_first_of(" \n", pos);
  }
  // The cut falls right behind the n-th number, so that number is whole and only the count is
  // short.
  return s.substr(0, pos) + "\n";
}

// Damaged files: never a crash; each entry whose read fails keeps its
// new-test value, counts and flags come into range, and the load reports it.
TEST_F(TestFileFormat, DamagedFilesKeepResetValuesAndReportDamage) {
  // The three doubles sample the record around the damage. With 0.04x at index 11 the zone 2
  // reading is 0 and not 0.04, while 0.083 further on still loads: a bad word costs its own entry
  // and reading goes on.
  struct Case {
    const char* what;
    std::string text;
    // Numbers out of range go to the nearest limit, 2 to 15 for Nmask, 1 to 4 for NKE, 0 to 1 for
    // Mtype2: 16 becomes 15 and -3 becomes 0. A word that is no number gives the new-test value
    // instead, so NKE two loads as 1.
    int Nmask, NKE, Mtype2;
    double zone2outer;  // Mask[2][1]
    // This is index 59. FirstNumbers(59) ends at index 58 and just loses it; FirstNumbers(53)
    // loses sets 2 to 4 but still has NKE 2.
    double zone2set1;   // KEdata[2][0]
    double zone3set2;   // KEdata[3][1]
  } cases[] = {
      {"non-number in section 3", WithNumber(11, "0.04x"), 3, 2, 1, 2.8, 0.0, 0.083},
      {"word in section 3", WithNumber(10, "zone"), 3, 2, 1, 0.0, 0.04, 0.083},
      {"not a number: nan", WithNumber(11, "nan"), 3, 2, 1, 2.8, 0.0, 0.083},
      {"huge double", WithNumber(10, "1e999"), 3, 2, 1, 0.0, 0.04, 0.083},
      {"non-number in section 5", WithNumber(59, "O.083"), 3, 2, 1, 2.8, 0.04, 0.0},
      {"ends inside section 3", FirstNumbers(10), 3, 1, 1, 0.0, 0.0, 0.0},
      {"ends inside section 5", FirstNumbers(59), 3, 2, 1, 2.8, 0.04, 0.0},
      {"ends after section 4", FirstNumbers(53), 3, 2, 1, 2.8, 0.04, 0.0},
      {"ends after section 1", FirstNumbers(3), 3, 1, 1, 0.0, 0.0, 0.0},
      {"empty file", "", 3, 1, 1, 0.0, 0.0, 0.0},
      {"only blanks", " \r\n\n\t", 3, 1, 1, 0.0, 0.0, 0.0},
      {"Nmask 0", WithNumber(0, "0"), 2, 2, 1, 2.8, 0.04, 0.083},
      {"Nmask 1", WithNumber(0, "1"), 2, 2, 1, 2.8, 0.04, 0.083},
      {"Nmask 16", WithNumber(0, "16"), 15, 2, 1, 2.8, 0.04, 0.083},
      {"Nmask 70000", WithNumber(0, "70000"), 15, 2, 1, 2.8, 0.04, 0.083},
      {"Nmask -99999999999999999999999", WithNumber(0, "-99999999999999999999999"), 2, 2, 1, 2.8,
       0.04, 0.083},
      {"Nmask 3.5", WithNumber(0, "3.5"), 3, 2, 1, 2.8, 0.04, 0.083},
      {"NKE 0", WithNumber(52, "0"), 3, 1, 1, 2.8, 0.04, 0.083},
      {"NKE 5", WithNumber(52, "5"), 3, 4, 1, 2.8, 0.04, 0.083},
      {"NKE -1", WithNumber(52, "-1"), 3, 1, 1, 2.8, 0.04, 0.083},
      {"NKE a word", WithNumber(52, "two"), 3, 1, 1, 2.8, 0.04, 0.083},
      {"Mtype2 2", WithNumber(51, "2"), 3, 2, 1, 2.8, 0.04, 0.083},
      {"Mtype2 -3", WithNumber(51, "-3"), 3, 2, 0, 2.8, 0.04, 0.083},
      {"binary junk", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\x89PNG\r\n\x1a\n", 18), 3, 1, 1, 0.0,
       0.0, 0.0},
      {"junk between numbers", "3\0011 0 96.5\n", 3, 1, 1, 0.0, 0.0, 0.0},
      {"NUL inside a number", WithNumber(52, std::string("4\0", 2) + "x"), 3, 1, 1, 2.8, 0.04, 0.083},
      {"NUL inside a reading", WithNumber(11, std::string("0.5\0", 4) + "1"), 3, 2, 1, 2.8, 0.0, 0.083},
      {"a number too long to be one", WithNumber(10, std::string(500, '1')), 3, 2, 1, 0.0, 0.04, 0.083},
  };
  // A NUL byte belongs to the word around it: 4, NUL, x as NKE gives 1 and not 4. Those texts are
  // built with an explicit length, since a plain literal would end at the NUL.
  for (const Case& c : cases) {
    TestRecord t;
    Scribble(t);
    // A value brought into range counts as damage too: Nmask 16 loads as 15, yet the load returns
    // false.
    EXPECT_FALSE(LoadText(t, c.text)) << c.what;
    EXPECT_EQ(t.Nmask, c.Nmask) << c.what;
    EXPECT_EQ(t.NKE, c.NKE) << c.what;
    EXPECT_EQ(t.Mtype2, c.Mtype2) << c.what;
    EXPECT_DOUBLE_EQ(t.Mask[2][1], c.zone2outer) << c.what;
    EXPECT_DOUBLE_EQ(t.KEdata[2][0], c.zone2set1) << c.what;
    EXPECT_DOUBLE_EQ(t.KEdata[3][1], c.zone3set2) << c.what;
    EXPECT_GE(t.Unit, 0) << c.what;
    EXPECT_LE(t.Unit, 1) << c.what;
    EXPECT_GE(t.Moving, 0) << c.what;
    EXPECT_LE(t.Moving, 1) << c.what;
  }
}

TEST_F(TestFileFormat, ExamplesLoadCompletePassTheMaskCheckAndSaveUnchanged) {
  for (const char* name : {"mirror8.vlm", "mirror6mm.vlm", "effect10.vlm", "four12.vlm"}) {
    TestRecord t;
    const std::string path = SourcePath(std::string("examples/") + name);
    EXPECT_TRUE(Load(t, path)) << name;
    EXPECT_EQ(MaskError(t), 0) << name;
    std::strcpy(t.Fname, name);
    ASSERT_TRUE(WriteTestFile(t, t.Fname));
    // This holds only while the examples are in the writer's own form, with six decimals and all
    // 15 zones.
    EXPECT_EQ(ReadBytes(name), ReadBytes(path)) << name;
  }
}

// The fuzz target's corpus, replayed through the reader of this build.
TEST_F(TestFileFormat, FuzzCorpusLoadsWithinTheTables) {
  const std::string dir = SourcePath("fuzz/corpus/testfile");
  DIR* d = opendir(dir.c_str());
  ASSERT_NE(d, nullptr);
  int files = 0;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    ++files;
    TestRecord t;
    // The result is ignored: damaged or not, each corpus file must leave a record whose counts are
    // in range.
    Load(t, dir + "/" + e->d_name);
    const char* what = e->d_name;
    EXPECT_TRUE(t.Nmask >= 2 && t.Nmask <= 15) << what;
    EXPECT_TRUE(t.NKE >= 1 && t.NKE <= 4) << what;
    EXPECT_TRUE(t.Mtype2 == 0 || t.Mtype2 == 1) << what;
    EXPECT_TRUE(std::isfinite(t.RoC) && std::isfinite(t.Diam) && std::isfinite(t.Def)) << what;
  }
  closedir(d);
  // Without this a nearly empty folder would pass and test next to nothing.
  EXPECT_GE(files, 10);
}

TEST_F(TestFileFormat, OneNumberTooManyOrTooFewIsDamage) {
  TestRecord t;
  // Two lengths are complete, 51 numbers for the file with one set and 98 for the full one. 52 has
  // Mtype2 but no NKE, and 97 lacks set 4 of zone 15.
  EXPECT_FALSE(LoadText(t, FirstNumbers(50)));
  EXPECT_FALSE(LoadText(t, FirstNumbers(52)));
  EXPECT_FALSE(LoadText(t, FirstNumbers(97)));
  EXPECT_TRUE(LoadText(t, FirstNumbers(98)));
  EXPECT_TRUE(LoadText(t, FirstNumbers(51)));
}

TEST_F(TestFileFormat, WriteKeepsThePermissionsOfTheOldFile) {
  TestRecord t;
  describe_mirror8(t);
  WriteBytes("mirror8.vlm", "old");
  // 0640 differs from the usual 0644 of a new file, so a replacement that did not take over the
  // old mode would be noticed.
  ASSERT_EQ(chmod("mirror8.vlm", 0640), 0);
  ASSERT_TRUE(WriteTestFile(t, t.Fname));
  struct stat st;
  ASSERT_EQ(stat("mirror8.vlm", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadBytes("mirror8.vlm"), Mirror8Text());
}

TEST_F(TestFileFormat, WriteRefusesNamesOutsideTheFolder) {
  TestRecord t;
  describe_mirror8(t);
  // sub exists, so sub/x.vlm is refused for its name and not because the path is missing.
  ASSERT_EQ(mkdir("sub", 0755), 0);
  for (const char* name : {"", "sub/x.vlm", "../x.vlm", "/tmp/x.vlm"}) {
    std::strcpy(t.Fname, name);
    EXPECT_FALSE(WriteTestFile(t, t.Fname)) << name;
  }
  EXPECT_FALSE(FileExists("sub/x.vlm"));
  EXPECT_FALSE(FileExists("../x.vlm"));
}

TEST_F(TestFileFormat, FailedWriteLeavesTheOldFileByteForByte) {
  TestRecord t;
  describe_mirror8(t);
  const std::string old = "3 0 1\nold test\n";
  // The two locks fail in different ways: an immutable file cannot be changed or replaced, and an
  // immutable folder takes no new, renamed or removed names.
  for (const char* locked : {"mirror8.vlm", "."}) {
    WriteBytes("mirror8.vlm", old);
    if (!SetImmutable(locked, true)) GTEST_SKIP() << "no immutable attribute here";
    bool wrote = WriteTestFile(t, t.Fname);
    std::string after = ReadBytes("mirror8.vlm");
    std::string listing = Listing(".");
    ASSERT_TRUE(SetImmutable(locked, false));
    EXPECT_FALSE(wrote) << locked;
    EXPECT_EQ(after, old) << locked;
    EXPECT_EQ(listing, "mirror8.vlm\n") << "no file left behind, " << locked;
  }
}

// Read-only for everybody, as a user marks a test to keep: even root, who
// could write it, leaves it alone.
TEST_F(TestFileFormat, AReadOnlyTestFileIsNotReplaced) {
  TestRecord t;
  describe_mirror8(t);
  const std::string old = "3 0 1\nold test\n";
  WriteBytes("mirror8.vlm", old);
  ASSERT_EQ(chmod("mirror8.vlm", 0444), 0);
  EXPECT_FALSE(WriteTestFile(t, t.Fname));
  EXPECT_EQ(ReadBytes("mirror8.vlm"), old);
  EXPECT_EQ(Listing("."), "mirror8.vlm\n");
  ASSERT_EQ(chmod("mirror8.vlm", 0644), 0);
  // The same save works once the file is writable, so it was the mode that stopped it.
  EXPECT_TRUE(WriteTestFile(t, t.Fname));
}

TEST_F(TestFileFormat, FullDiskLeavesTheOldFileByteForByte) {
  ASSERT_EQ(mkdir("small", 0755), 0);
  if (mount("tmpfs", "small", "tmpfs", 0, "size=8k") != 0) GTEST_SKIP() << "cannot mount a tmpfs";
  TestRecord t;
  describe_mirror8(t);
  const std::string old = "3 0 1\nold test\n";
  // The test has to work inside the small folder, because WriteTestFile refuses a name with a
  // path.
  ASSERT_EQ(chdir("small"), 0);
  WriteBytes("mirror8.vlm", old);
  // Fill what is left of the folder.
  WriteBytes("filler", std::string(8192, 'x'));
  bool wrote = WriteTestFile(t, t.Fname);
  std::string after = ReadBytes("mirror8.vlm");
  std::string listing = Listing(".");
  ASSERT_EQ(chdir(".."), 0);
  ASSERT_EQ(umount("small"), 0);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(after, old);
  // Even an empty new file would show here: a full disk can still take a name when it has no room
  // for the contents.
  EXPECT_EQ(listing, "filler\nmirror8.vlm\n");
}

}  // namespace

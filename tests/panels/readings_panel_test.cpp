/*
 * Drives the readings screen with scripted keys and checks what it draws, where its cursor stands
 * and what it leaves in the test record. Each test builds a record, plays keys through run, then
 * compares pixels, coloured text and record fields. The cursor is found by colour: the active
 * field is cyan, while the other readings are green. Since the table shifts with the number of
 * sets, expected positions come either from the small geometry helpers or from literal pixel
 * values in the case tables. The parameterised suites cover layout, cursor moves, the number of
 * sets, averages on exit and the rounding of readings.
 */
#include "panels/readings_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/names.h"
#include "tests/support/records.h"
#include "ui/keys.h"

namespace {

// True when the panel returned, false when the keys ran out while it was still waiting. In the
// second case the screen stands as the last key left it, which the drawing and cursor tests rely
// on. One record serves as all three arguments.
bool run(TestRecord& t, const std::string& keys) {
  return run_with_keys(keys, [&] { KEPanel(t, t, t); });
}

// Each further set adds a 90-pixel column and moves the table 43 pixels left, about half of that,
// so it stays near the middle: 138, 95, 52 and 9 for one to four sets.
int table_u(int NKE) { return 138 - 43 * (NKE - 1); }
int row_y(int z) { return 154 + 15 * z; }
// Sets count from 1 here but from 0 in KEdata. Set 2 of three starts at 52 + 210 + 90 = 352.
int set_x(int NKE, int s) { return table_u(NKE) + 210 + 90 * (s - 1); }
// The text of a six_inch reading, z + 0.1 * s: zone 2 of set 3 shows as "2.3". It holds only for
// readings a test has not changed.
std::string reading(int z, int s) { return std::to_string(z) + "." + std::to_string(s); }

// The cursor: the only cyan text of the table, or the number-of-sets field.
::testing::AssertionResult on_reading(int NKE, int z, int s) {
  int x = set_x(NKE, s), y = row_y(z);
  if (auto there = shows(x, y, reading(z, s), Cyan); !there) return there;
  // The box is three characters of 8 by 8 pixels, both ends included. Equal counts mean no other
  // cyan in the table, and here > 0 keeps two zero counts from passing.
  int here = count_colour(x, y, x + 23, y + 7, Cyan), table = count_colour(52, 130, 588, 400, Cyan);
  int field = count_colour(370, 111, 396, 125, Cyan);
  if (here > 0 && table == here && field == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the reading of zone " << z << " set " << s << " is not the only cyan text: "
                                       << table - here << " cyan pixels elsewhere in the table, " << field
                                       << " in the number-of-sets field";
}

::testing::AssertionResult on_sets(int NKE) {
  if (auto there = shows(374, 115, std::to_string(NKE), Cyan); !there) return there;
  if (int table = count_colour(52, 130, 588, 400, Cyan)) {
    return ::testing::AssertionFailure() << "the number-of-sets field and " << table << " cyan pixels in the table";
  }
  return ::testing::AssertionSuccess();
}

// Expected pixel columns, written out so that a wrong helper formula cannot hide a wrong layout.
// Unused places in sets stay zero and are not read.
struct GeometryCase {
  int NKE, Nmask;
  int u, left, zone, effective, sets[4], right;
};

std::string sets(int NKE) { return std::to_string(NKE) + (NKE == 1 ? " set " : " sets "); }

std::string case_name(const GeometryCase& c) { return sets(c.NKE) + std::to_string(c.Nmask) + " zones"; }

class ReadingsTable : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ReadingsTable, CentresItselfForTheSets) {
  const GeometryCase& c = GetParam();
  TestRecord t = six_inch(c.NKE);
  t.Nmask = c.Nmask;
  // Gives zones 4 to 15 adjoining rings, zone z from z - 1 to z, for the cases with 15 rows. Their
  // readings are left alone and are expected to show as 0.
  for (int z = 4; z <= 15; z++) {
    t.Mask[z][0] = z - 1;
    t.Mask[z][1] = z;
  }
  ASSERT_FALSE(run(t, ""));
  int bottom = 15 * c.Nmask + 167;
  // The outer borders and the line between zone and radius must end exactly at the bottom: y = 212
  // for 3 zones, 392 for 15.
  for (int x : {c.left, c.u + 110, c.right}) {
    EXPECT_EQ(px(x, 131), White) << x;
    EXPECT_EQ(px(x, 145), White) << x;
    EXPECT_EQ(px(x, bottom), White) << x;
    EXPECT_EQ(px(x, bottom + 1), Black) << x;
  }
  // There is one more divider than there are sets; the last one, at k = NKE, is the table's right
  // border.
  for (int k = 0; k <= c.NKE; k++) EXPECT_EQ(px(c.u + 200 + 90 * k, 140), White) << k;
  for (int y : {131, 160, bottom}) {
    EXPECT_EQ(px(c.left, y), White) << y;
    EXPECT_EQ(px(c.right, y), White) << y;
    EXPECT_EQ(px(c.left - 1, y), Black) << y;
    EXPECT_EQ(px(c.right + 1, y), Black) << y;
  }
  // Nothing may be drawn beside the table. Rows 130 to 398 are 269 rows; with four sets the right
  // border is at 569, which leaves 588 - 569 = 19 black columns.
  EXPECT_EQ(count_colour(c.right + 1, 130, 588, 398, Black), (588 - c.right) * 269);
  EXPECT_EQ(count_colour(52, 130, c.left - 1, 398, Black), (c.left - 52) * 269);

  EXPECT_TRUE(shows(c.u + 120, 136, "Effective", White));
  EXPECT_TRUE(shows(c.u + 124, 148, " Radius", White));
  EXPECT_TRUE(shows(c.u + 72, 148, "Zone", White));
  for (int s = 1; s <= c.NKE; s++) {
    EXPECT_TRUE(shows(c.sets[s - 1], 136, "KE Reading", White)) << s;
    EXPECT_TRUE(shows(c.sets[s - 1] + 18, 148, "Set " + std::to_string(s), White)) << s;
  }
  const char* effective[4] = {"", "0.77028", "1.5406", "2.5248"};
  for (int z = 1; z <= c.Nmask; z++) {
    EXPECT_TRUE(shows(c.zone + 4, row_y(z), std::to_string(z), White)) << z;
    if (z <= 3) {
      EXPECT_TRUE(shows(c.effective + 4, row_y(z), effective[z], White)) << z;
      for (int s = 1; s <= c.NKE; s++)
        EXPECT_TRUE(shows(c.sets[s - 1] + 4, row_y(z), reading(z, s), Green)) << z << " " << s;
    } else {
      EXPECT_TRUE(shows(c.sets[0] + 4, row_y(z), "0", Green)) << z;
    }
  }
  // The boxes of all four sets are placed, even those of sets not shown: with one set, the fourth
  // starts at 138 + 206 + 270 = 614, past the table's border at 428.
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(t.KEBoxL[c.Nmask][k].x1, c.u + 206 + 90 * k);
    EXPECT_EQ(t.KEBoxL[c.Nmask][k].x2 - t.KEBoxL[c.Nmask][k].x1, 72);
    EXPECT_EQ(t.KEBoxH[1][k].y1, 165);
    EXPECT_EQ(t.KEBoxH[1][k].b, 1);
  }
  EXPECT_EQ(t.KEBoxE[c.Nmask].x1, c.effective);
  EXPECT_EQ(t.KEBoxE[c.Nmask].y1, 150 + 15 * c.Nmask);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadingsTable,
    ::testing::Values(GeometryCase{1, 3, 138, 203, 213, 254, {344}, 428},
                      GeometryCase{2, 3, 95, 160, 170, 211, {301, 391}, 475},
                      GeometryCase{3, 3, 52, 117, 127, 168, {258, 348, 438}, 522},
                      GeometryCase{4, 3, 9, 74, 84, 125, {215, 305, 395, 485}, 569},
                      GeometryCase{4, 15, 9, 74, 84, 125, {215, 305, 395, 485}, 569},
                      GeometryCase{1, 15, 138, 203, 213, 254, {344}, 428}),
    ByCaseName());

TEST(KEPanel, ShowsTheSetupSummary) {
  TestRecord t = six_inch(2);
  ASSERT_FALSE(run(t, ""));
  const std::string title = " <F3> KE Readings -- MIRROR.VLM ";
  // A character is 8 pixels wide, so taking 4 per character centres the text on x = 322: 32
  // characters start at 194.
  EXPECT_TRUE(shows(322 - 4 * int(title.size()), 8, title, White));
  for (int x : {48, 50, 590, 592}) EXPECT_EQ(px(x, 200), White) << x;
  EXPECT_EQ(px(49, 200), Black);
  // The labels are padded to 19 characters each, so they share one starting x and still end in
  // line before the values.
  const char* labels[6] = {"    Number of zones", "  Measurement units", "       Light Source",
                           "Radius of curvature", "           Diameter", "Desired Deformation"};
  const char* values[6] = {"3", "Inches", "Fixed", "100", "6", "-1"};
  for (int i = 0; i < 6; i++) {
    EXPECT_TRUE(shows(210, 36 + 12 * i, labels[i], White)) << i;
    EXPECT_TRUE(shows(374, 36 + 12 * i, values[i], Cyan)) << i;
  }
  EXPECT_TRUE(shows(212, 115, "Number of Data Sets", White));
  EXPECT_TRUE(on_sets(2));
  const std::string prompt = " Enter the number of data sets, 0<N<5 ";
  EXPECT_TRUE(shows(322 - 4 * int(prompt.size()), 434, prompt, Yellow));
  EXPECT_EQ(t.nav.shown, ScreenId::Readings);
}

TEST(KEPanel, SummaryOfMillimetresAndAMovingSource) {
  TestRecord t = six_inch(1);
  t.Unit = 0;
  t.Moving = 1;
  t.RoC = 1234.5678;
  ASSERT_FALSE(run(t, ""));
  EXPECT_TRUE(shows(374, 48, "Millimeters", Cyan));
  EXPECT_TRUE(shows(374, 60, "Moving", Cyan));
  EXPECT_TRUE(shows(374, 72, "1234.6", Cyan));
  // The display rounds to 1234.6, but drawing the summary must leave the stored radius at full
  // precision.
  EXPECT_EQ(t.RoC, 1234.5678);
}

struct MoveCase {
  int NKE;
  const char* keys;
  int z, s;  // z 0: the number-of-sets field
};

std::string case_name(const MoveCase& c) {
  return sets(c.NKE) + (*c.keys ? c.keys : "no key");
}

class ReadingsCursor : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ReadingsCursor, Moves) {
  const MoveCase& c = GetParam();
  TestRecord t = six_inch(c.NKE);
  ASSERT_FALSE(run(t, c.keys)) << c.keys;
  if (c.z == 0)
    EXPECT_TRUE(on_sets(c.NKE)) << c.keys;
  else
    EXPECT_TRUE(on_reading(c.NKE, c.z, c.s)) << c.keys;
  // The six_inch readings look the same when shown as they are stored, so passing over them
  // rewrites nothing and must not mark the test changed.
  EXPECT_EQ(t.Modified, 0) << c.keys;
}

// Down and Enter run down a set and on to the top of the next; Right runs along a zone and on to
// the next zone. Past the last reading, or back before the first, the cursor returns to the
// number-of-sets field. From that field Up goes to the last zone of set 1 and Left to the very
// last reading, while Right enters the table only when there is one set.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadingsCursor,
    ::testing::Values(MoveCase{3, "", 0, 0},
                      MoveCase{3, "Enter", 1, 1},
                      MoveCase{3, "Down", 1, 1},
                      MoveCase{3, "Up", 3, 1},
                      MoveCase{3, "Left", 3, 3},
                      MoveCase{3, "Right", 0, 0},
                      MoveCase{1, "Right", 1, 1},
                      MoveCase{3, "Enter Down", 2, 1},
                      MoveCase{3, "Enter Enter", 2, 1},
                      MoveCase{3, "Up Down", 1, 2},
                      MoveCase{3, "Left Down", 0, 0},
                      MoveCase{1, "Up Down", 0, 0},
                      MoveCase{3, "Enter Up", 0, 0},
                      MoveCase{3, "Up Up", 2, 1},
                      MoveCase{3, "Enter Right", 1, 2},
                      MoveCase{3, "Enter Right Right Right", 2, 1},
                      MoveCase{3, "Up Up Right Right Right", 3, 1},
                      MoveCase{3, "Left Right", 0, 0},
                      MoveCase{3, "Enter Left", 0, 0},
                      MoveCase{3, "Enter Down Left", 1, 3},
                      MoveCase{1, "Left", 3, 1},
                      MoveCase{1, "Enter Left", 0, 0},
                      MoveCase{2, "Right", 0, 0},
                      MoveCase{4, "Left", 3, 4},
                      MoveCase{3, "Enter Home End PgUp PgDn Tab Space", 1, 1}),
    ByCaseName());

struct SetsCase {
  const char* keys;
  bool returns;
  int NKE, Modified;
  int z;  // the cursor afterwards when still waiting: 0 the field, 1 zone 1 set 1
};

std::string case_name(const SetsCase& c) { return c.keys; }

class NumberOfSets : public ::testing::TestWithParam<SetsCase> {};

// A refused number shows the previous one again and is edited again; any
// number that differs, refused or not, marks the test changed.
TEST_P(NumberOfSets, AcceptsOneToFour) {
  const SetsCase& c = GetParam();
  TestRecord t = six_inch(3);
  ASSERT_EQ(run(t, c.keys), c.returns) << c.keys;
  EXPECT_EQ(t.NKE, c.NKE) << c.keys;
  EXPECT_EQ(t.Modified, c.Modified) << c.keys;
  // Once the panel has returned there is no cursor left to look for.
  if (c.returns) return;
  if (c.z == 0)
    EXPECT_TRUE(on_sets(t.NKE)) << c.keys;
  else
    EXPECT_TRUE(on_reading(t.NKE, 1, 1)) << c.keys;
}

// A number out of range, such as 5, is refused and the field shows 3 again, so the first Esc only
// ends that entry and the second leaves. Text that is no number stays for editing: after "2x"
// Enter, Backspace leaves the 2, which is then accepted. Modified stays 1 after "7" even when 3 is
// typed again.
INSTANTIATE_TEST_SUITE_P(Table, NumberOfSets,
                         ::testing::Values(SetsCase{"\"5\" Enter", false, 3, 1, 0},
                                           SetsCase{"\"0\" Enter", false, 3, 1, 0},
                                           SetsCase{"\"x\" F4 Backspace \"2\" Enter", false, 2, 1, 1},
                                           SetsCase{"\"-2\" Down", false, 3, 1, 0},
                                           SetsCase{"\"5\" Esc", false, 3, 1, 0},
                                           SetsCase{"\"5\" Esc Esc", true, 3, 1, 0},
                                           SetsCase{"\"7\" Enter \"3\" Enter", false, 3, 1, 1},
                                           SetsCase{"\"3\" Enter", false, 3, 0, 1},
                                           SetsCase{"\"4\" Enter", false, 4, 1, 1},
                                           SetsCase{"\"1\" Enter", false, 1, 1, 1},
                                           SetsCase{"\"2x\" Enter Backspace Enter", false, 2, 1, 1}),
                         ByCaseName());

TEST(KEPanel, FewerSetsHideTheLastButKeepItsReadings) {
  TestRecord t = six_inch(3);
  ASSERT_FALSE(run(t, "\"2\" Enter"));
  EXPECT_EQ(t.NKE, 2);
  EXPECT_TRUE(on_reading(2, 1, 1));
  EXPECT_TRUE(shows(set_x(2, 2), row_y(3), "3.2", Green));
  EXPECT_EQ(px(475, 140), White);
  // The right border moved from 522 to 475, so columns 476 to 588, 113 of them, must have been
  // wiped of the wider table.
  EXPECT_EQ(count_colour(476, 130, 588, 398, Black), 113 * 269);
  for (int z = 1; z <= 3; z++) EXPECT_EQ(t.KEdata[z][2], z + 0.1 * 3);
}

TEST(KEPanel, MoreSetsShowTheKeptReadingsAgain) {
  TestRecord t = six_inch(3);
  // Accepting 2 puts the cursor on the first reading; Up brings it back to the field, where 3 can
  // be typed.
  ASSERT_FALSE(run(t, "\"2\" Enter Up \"3\" Enter"));
  EXPECT_EQ(t.NKE, 3);
  EXPECT_TRUE(on_reading(3, 1, 1));
  for (int z = 1; z <= 3; z++) EXPECT_TRUE(shows(set_x(3, 3), row_y(z), reading(z, 3), Green)) << z;
  EXPECT_TRUE(shows(set_x(3, 3) + 14, 148, "Set 3", White));
}

struct ExitCase {
  int NKE;
  const char* keys;
  ScreenId next;
  double KE[4];
};

std::string case_name(const ExitCase& c) { return sets(c.NKE) + c.keys; }

class AveragesOnExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(AveragesOnExit, IntoKE) {
  const ExitCase& c = GetParam();
  TestRecord t = six_inch(c.NKE);
  // A marker just past the three zones: averaging must write only the zones in use.
  t.KE[4] = -7;
  ASSERT_TRUE(run(t, c.keys)) << c.keys;
  EXPECT_EQ(t.nav.next, c.next);
  for (int z = 1; z <= 3; z++) EXPECT_NEAR(t.KE[z], c.KE[z], 1e-12) << c.keys << " zone " << z;
  EXPECT_EQ(t.KE[4], -7);
}

// The mean takes only the sets in use: zone 1 of three sets gives (1.1 + 1.2 + 1.3) / 3 = 1.2, and
// after cutting to two sets 1.15. A number or reading still being typed is stored before the mean
// is taken, so "5" then F4 gives (5 + 1.2 + 1.3) / 3 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Table, AveragesOnExit,
    ::testing::Values(ExitCase{3, "Esc", ScreenId::Exit, {0, 1.2, 2.2, 3.2}},
                      ExitCase{4, "F4", ScreenId::Surface, {0, 1.25, 2.25, 3.25}},
                      ExitCase{3, "Enter \"5\" F4", ScreenId::Surface, {0, (5 + 1.2 + 1.3) / 3, 2.2, 3.2}},
                      ExitCase{3, "\"2\" Enter F2", ScreenId::Setup, {0, 1.15, 2.15, 3.15}},
                      ExitCase{3, "\"1\" F5", ScreenId::Transverse, {0, 1.1, 2.1, 3.1}},
                      ExitCase{1, "Up \"-0.5\" Esc", ScreenId::Exit, {0, 1.1, 2.1, -0.5}},
                      ExitCase{2, "Left S-F3", ScreenId::Readings, {0, 1.15, 2.15, 3.15}}),
    ByCaseName());

struct PassCase {
  const char* what;
  double start;
  const char* keys;
  double stored;
  int Modified;
};

std::string case_name(const PassCase& c) { return c.what; }

class PassingAReading : public ::testing::TestWithParam<PassCase> {};

// A reading left without typing stores the value its display shows.
TEST_P(PassingAReading, StoresTheShownValue) {
  const PassCase& c = GetParam();
  TestRecord t = six_inch(1);
  t.KEdata[1][0] = c.start;
  ASSERT_FALSE(run(t, c.keys));
  EXPECT_EQ(t.KEdata[1][0], c.stored);
  EXPECT_EQ(t.Modified, c.Modified);
}

// Readings show five significant digits, so 0.0123456 becomes 0.012346 and counts as a change,
// while 0.0123 survives as it is. Text that is no number holds the cursor against Enter, Esc and
// F4 alike, and 1e999, too large for a double, is not stored either.
INSTANTIATE_TEST_SUITE_P(Table, PassingAReading,
                         ::testing::Values(
                             PassCase{"rounded, Down", 0.0123456, "Enter Down", 0.012346, 1},
                             PassCase{"as shown, Down", 0.0123, "Enter Down", 0.0123, 0},
                             PassCase{"rounded, Right", 0.0123456, "Enter Right", 0.012346, 1},
                             PassCase{"negative rounded, Enter", -1234.5678, "Enter Enter", -1234.6, 1},
                             PassCase{"the same typed", 0.0123, "Enter \"0.0123\" Down", 0.0123, 0},
                             PassCase{"not a number typed", 0.0123, "Enter \"abc\" Enter Esc F4", 0.0123, 0},
                             PassCase{"too large typed", 0.0123, "Enter \"1e999\" Down", 0.0123, 0}),
                         ByCaseName());

// A valid reading needs only one Esc, which both stores it and leaves. The mean must already
// include it: (1.1 + 0.25) / 2 = 0.675.
TEST(KEPanel, EscInAReadingStoresTheTypedValue) {
  TestRecord t = six_inch(2);
  ASSERT_TRUE(run(t, "Enter Right \"0.25\" Esc"));
  EXPECT_EQ(t.KEdata[1][1], 0.25);
  EXPECT_EQ(t.nav.next, ScreenId::Exit);
  EXPECT_EQ(t.Modified, 1);
  EXPECT_NEAR(t.KE[1], (1.1 + 0.25) / 2, 1e-12);
}

}  // namespace

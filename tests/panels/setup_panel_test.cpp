/*
 * Drives SetupPanel with scripted key strings, then checks the edited record and the pixels left
 * on the screen. run() feeds the keys and tells whether the panel returned or was still waiting
 * when they ran out; tests settle that first, since a field in edit can be looked at just while
 * the panel is open. header_y, cell_y and cell_x turn rows and zones into text positions, and
 * editing() finds the active field by its colour. The records start from six_inch(), whose three
 * zones, radii and zero Modified are the baseline for the expected numbers.
 */
#include "panels/setup_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "analysis/mask.h"
#include "tests/support/harness.h"
#include "tests/support/names.h"
#include "tests/support/records.h"
#include "ui/keys.h"
#include "ui/numtext.h"

namespace {

// Turns the three-zone record into one with a single radius per zone: Mtype2 0 selects that mode,
// Mask[z][0] holds the radius, and Mask[z][1] is zeroed so that no outer radius is left over. The
// leading 0 in radius is padding, since zones count from 1.
TestRecord effective_radii() {
  TestRecord t = six_inch();
  t.Mtype2 = 0;
  const double radius[4] = {0, 1, 2, 2.5};
  for (int z = 1; z <= 3; z++) {
    t.Mask[z][0] = radius[z];
    t.Mask[z][1] = 0;
  }
  return t;
}

// The record goes in as both arguments of SetupPanel, so the edits land in t, where the tests read
// them. True means the panel returned on one of the keys; false means the keys ran out while it
// still waited. Merror is the mask code the panel is entered with, MaskValid for an ordinary
// entry.
bool run(TestRecord& t, const std::string& keys, int Merror = MaskValid) {
  return run_with_keys(keys, [&] { SetupPanel(t, t, static_cast<MaskCode>(Merror)); });
}

// Five significant digits, the precision of the cell texts: 1234.5678 would give 1234.6.
std::string text(double v) {
  char S[40];
  gcvt_text(v, 5, S, sizeof S);
  return S;
}

// Where the texts stand: the header values, the table cells, the prompt.
int header_y(int row) { return 29 + 15 * row; }
// Zone 1 stands at y 174 and each further zone 15 lower; zones count from 1, header rows from 0.
int cell_y(int z) { return 159 + 15 * z; }
// With inner and outer radii the columns k = 0, 1, 2 start at 206, 306 and 406. The effective
// table has one column, at 306, so k has no influence there.
int cell_x(int Mtype2, int k) { return Mtype2 != 0 ? 206 + 100 * k : 306; }
::testing::AssertionResult prompt_is(const std::string& S) { return shows_message(mesloc, S, Yellow); }

// The field in edit: the only cyan text on the panel stands at (x, y).
::testing::AssertionResult editing(int x, int y, const std::string& S) {
  // A wrong text or colour is reported by shows itself, before any pixels are counted.
  if (auto there = shows(x, y, S, Cyan); !there) return there;
  int w = 8 * int(S.size());
  // Characters are 8 by 8 pixels, so "0.5" at x 206 covers 206 to 229. If the whole area down to y
  // 425 holds no more cyan than that rectangle, no second field is still highlighted.
  int here = count_colour(x, y, x + w - 1, y + 7, Cyan), all = count_colour(0, 0, 639, 425, Cyan);
  if (here > 0 && all == here) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << S << "\" at (" << x << ", " << y << ") is not the only cyan text: "
                                       << all - here << " cyan pixels elsewhere";
}

const char* const ZonesPrompt = " Enter the number of zones on your mask, 1<N<16 ";
const char* const InnerPrompt = " Enter the Inner Radius of this zone ";
const char* const OuterPrompt = " Enter the Outer Radius of this zone ";
const char* const EffectivePrompt = " Enter the Effective Radius of this zone ";
const char* const DefPrompt = " Enter the desired SC of the mirror, 0=Spherical, -1=Parabola, etc. ";

// One walk of the cursor: the keys to send, then the position, text and prompt of the field that
// must be in edit when they run out.
struct CursorCase {
  const char* what;
  int Mtype2;
  std::string keys;
  int x, y;
  const char* shown;
  const char* prompt;
};

// The text becomes part of the test's name, and googletest wants the names within a suite to
// differ, so a new case needs its own wording here.
std::string case_name(const CursorCase& c) { return c.what; }

class SetupCursor : public ::testing::TestWithParam<CursorCase> {};

// The keys must leave the panel open, or there would be no field in edit to look at; hence the
// assertion before the two screen checks.
TEST_P(SetupCursor, RunsTheRing) {
  const CursorCase& c = GetParam();
  TestRecord t = c.Mtype2 ? six_inch() : effective_radii();
  ASSERT_FALSE(run(t, c.keys)) << c.what;
  EXPECT_TRUE(editing(c.x, c.y, c.shown)) << c.what;
  EXPECT_TRUE(prompt_is(c.prompt)) << c.what;
}

// The cursor enters on header row 0, so six Downs reach row 6, the deformation, and the seventh
// steps into zone 1 of the table.
const std::string SevenDowns = "Down Down Down Down Down Down Down";

// The fields form a ring: header rows 0 to 6, then the zones, then row 0 again. With inner and
// outer radii, Right and Enter go from an inner radius to its outer one, and Left from an inner
// radius goes to the outer one of the zone before: "Up Up Right Right" visits inner 3, inner 2,
// outer 2 and inner 3. With effective radii a zone has one field, so Left and Right stay put and
// Enter acts as Down.
INSTANTIATE_TEST_SUITE_P(
    Table, SetupCursor,
    ::testing::Values(
        CursorCase{"on entry", 1, "", 374, header_y(0), "3", ZonesPrompt},
        CursorCase{"Down from the deformation", 1, SevenDowns, 206, cell_y(1), "0.5",
                   InnerPrompt},
        CursorCase{"Enter down the header", 1, "Enter Enter Enter Enter Enter Enter Enter", 206,
                   cell_y(1), "0.5", InnerPrompt},
        CursorCase{"Up from the zone count", 1, "Up", 206, cell_y(3), "2", InnerPrompt},
        CursorCase{"Up in the table", 1, "Up Up", 206, cell_y(2), "1", InnerPrompt},
        CursorCase{"Up from zone 1", 1, "Up Up Up Up", 374, header_y(6), "-1", DefPrompt},
        CursorCase{"Left from zone 1 inner", 1, SevenDowns + " Left", 374, header_y(6),
                   "-1", DefPrompt},
        CursorCase{"Right to the outer radius", 1, "Up Right", 306, cell_y(3), "3", OuterPrompt},
        CursorCase{"Enter to the outer radius", 1, "Up Enter", 306, cell_y(3), "3", OuterPrompt},
        CursorCase{"Enter on the last outer radius", 1, "Up Right Enter", 374, header_y(0), "3",
                   ZonesPrompt},
        CursorCase{"Right on the last outer radius", 1, "Up Right Right", 374, header_y(0), "3",
                   ZonesPrompt},
        CursorCase{"Down from the last zone", 1, "Up Right Down", 374, header_y(0), "3",
                   ZonesPrompt},
        CursorCase{"Right from an outer radius", 1, "Up Up Right Right", 206, cell_y(3), "2",
                   InnerPrompt},
        CursorCase{"Left from an inner radius", 1, "Up Up Left", 306, cell_y(1), "1", OuterPrompt},
        CursorCase{"Left and Right on the zone count", 1, "Left Right", 374, header_y(0), "3",
                   ZonesPrompt},
        CursorCase{"Left and Right on a switch", 1, "Down Left Right", 374, header_y(1),
                   "Inner/Outer", " Select the Mask Type (Effective or Inner/Outer) with the SPACE bar "},
        CursorCase{"Left and Right on a number", 1, "Down Down Down Down Left Right", 374,
                   header_y(4), "100", " Enter the Measured Radius of Curvature of the mirror "},
        CursorCase{"Up through the header", 1, "Down Down Down Up", 374, header_y(2), "Inches",
                   " Select the Measurement Units with the SPACE bar "},
        CursorCase{"effective: Up from the zone count", 0, "Up", 306, cell_y(3), "2.5",
                   EffectivePrompt},
        CursorCase{"effective: Left and Right stay", 0, "Up Left Right Left", 306, cell_y(3),
                   "2.5", EffectivePrompt},
        CursorCase{"effective: Enter goes down", 0, "Up Up Enter", 306, cell_y(3), "2.5",
                   EffectivePrompt},
        CursorCase{"effective: Enter on the last zone", 0, "Up Enter", 374, header_y(0), "3",
                   ZonesPrompt},
        CursorCase{"effective: Down from the deformation", 0, SevenDowns, 306, cell_y(1),
                   "1", EffectivePrompt},
        CursorCase{"effective: Up from zone 1", 0, SevenDowns + " Up", 374, header_y(6),
                   "-1", DefPrompt}),
    ByCaseName());

// Nmask and Modified are the record's values after the keys. Row -1 goes with a panel that
// returned, where no field is in edit and the screen is not checked.
struct CountCase {
  const char* keys;
  bool returns;
  int Nmask, Modified;
  int row;  // the header row in edit afterwards, when the panel still waits
};

std::string case_name(const CountCase& c) { return c.keys; }

class ZoneCountField : public ::testing::TestWithParam<CountCase> {};

// A refused count is replaced by the previous one and edited again; any
// count that differs, refused or not, marks the test changed.
TEST_P(ZoneCountField, AcceptsTwoToFifteen) {
  const CountCase& c = GetParam();
  TestRecord t = six_inch();
  ASSERT_EQ(run(t, c.keys), c.returns) << c.keys;
  EXPECT_EQ(t.Nmask, c.Nmask) << c.keys;
  EXPECT_EQ(t.Modified, c.Modified) << c.keys;
  // The text is compared with t.Nmask and not with what was typed, so a refused 16 must have been
  // replaced on the screen by the old 3.
  if (c.row == 0) {
    EXPECT_TRUE(editing(374, header_y(0), std::to_string(t.Nmask))) << c.keys;
  } else if (c.row == 1) {
    EXPECT_TRUE(editing(374, header_y(1), "Inner/Outer")) << c.keys;
  }
}

// After "16" the first Esc just restores 3; the second finds a good count and leaves. Text that is
// no number, such as ab or 5x, stays in the field instead, which is why those cases use Backspace
// before going on. "16" Enter "3" Enter ends at the original count with Modified still 1, because
// the refused count had already set it.
INSTANTIATE_TEST_SUITE_P(Table, ZoneCountField,
                         ::testing::Values(CountCase{"\"16\" Enter", false, 3, 1, 0},
                                           CountCase{"\"1\" Enter", false, 3, 1, 0},
                                           CountCase{"\"ab\" F3 Backspace Backspace \"4\" F3", true, 4, 1, -1},
                                           CountCase{"\"-5\" Down", false, 3, 1, 0},
                                           CountCase{"\"3\" Enter", false, 3, 0, 1},
                                           CountCase{"Enter", false, 3, 0, 1},
                                           CountCase{"\"15\" Enter", false, 15, 1, 1},
                                           CountCase{"\"2\" Enter", false, 2, 1, 1},
                                           CountCase{"\"5x\" Enter Backspace Enter", false, 5, 1, 1},
                                           CountCase{"\"+7\" Enter", false, 7, 1, 1},
                                           CountCase{"\"16\" Esc", false, 3, 1, 0},
                                           CountCase{"\"16\" Esc Esc", true, 3, 1, -1},
                                           CountCase{"\"16\" Enter \"3\" Enter", false, 3, 1, 1}),
                         ByCaseName());

// Zone 4 gets its radii in advance while zone 5 stays at zero, so raising the count from 3 to 5
// must bring up values the record already held as well as a plain 0.
TEST(SetupPanel, AMoreZonesTableIsDrawnOnTheNextPass) {
  TestRecord t = six_inch();
  t.Mask[4][0] = 2.5;
  t.Mask[4][1] = 2.75;
  ASSERT_FALSE(run(t, "\"5\" Enter"));
  EXPECT_TRUE(shows(165, cell_y(5), "5", White));
  EXPECT_TRUE(shows(206, cell_y(4), "2.5", Green));
  EXPECT_TRUE(shows(306, cell_y(4), "2.75", Green));
  EXPECT_TRUE(shows(206, cell_y(5), "0", Green));
  // The bottom line of n zones is at y 172 + 15 * n: 247 for five zones, 217 for three. x 280 lies
  // between the inner cell's box, which ends at 266, and the column line at 296, so a remnant of
  // the old line would show there.
  EXPECT_EQ(px(300, 172 + 15 * 5), White);
  EXPECT_EQ(px(280, 172 + 15 * 3), Black);  // the former bottom line
  // Below the new bottom line nothing white may remain between the table's outer edges, 151 and
  // 496.
  EXPECT_EQ(count_colour(151, 173 + 15 * 5, 496, 398, White), 0);
}

TEST(SetupPanel, AFewerZonesTableClearsTheRowsBelow) {
  TestRecord t = six_inch();
  // The twelve extra zones get nonzero radii, so the rows to be cleared hold real values
  // beforehand.
  for (int z = 4; z <= 15; z++) t.Mask[z][0] = t.Mask[z][1] = z;
  t.Nmask = 15;
  ASSERT_FALSE(run(t, "\"3\" Enter"));
  EXPECT_EQ(px(300, 172 + 15 * 3), White);
  // The rectangle reaches one pixel past the table on either side and starts at 218, just under
  // the new bottom line. All 348 * 181 = 62988 pixels must be black, so a leftover of any colour
  // fails.
  EXPECT_EQ(count_colour(150, 173 + 15 * 3, 497, 398, Black), (497 - 150 + 1) * (398 - 218 + 1));
}

// Up straight after a new count enters the table at the new last zone,
// which is then on the screen.
TEST(SetupPanel, UpAfterANewCountEditsTheNewLastZone) {
  TestRecord t = six_inch();
  t.Mask[5][0] = 2.8;
  ASSERT_FALSE(run(t, "\"5\" Up"));
  EXPECT_TRUE(editing(206, cell_y(5), "2.8"));
  EXPECT_TRUE(shows(165, cell_y(5), "5", White));
  EXPECT_TRUE(prompt_is(InnerPrompt));
}

TEST(SetupPanel, SwitchingToEffectiveRadiiShowsTheFormerInnerRadii) {
  TestRecord t = six_inch();
  // Down reaches the mask type, Space changes it and Enter leaves the row, which is why the value
  // is expected in green and no longer in the cyan of a field in edit.
  ASSERT_FALSE(run(t, "Down Space Enter"));
  EXPECT_EQ(t.Mtype2, 0);
  EXPECT_EQ(t.Modified, 1);
  EXPECT_TRUE(shows(374, header_y(1), "Effective", Green));
  EXPECT_TRUE(shows(310, 141, "Effective", White));
  EXPECT_TRUE(shows(302, 153, "Mask Radius", White));
  EXPECT_TRUE(shows(306, cell_y(1), "0.5", Green));
  EXPECT_TRUE(shows(306, cell_y(2), "1", Green));
  EXPECT_TRUE(shows(306, cell_y(3), "2", Green));
  // This strip held the third column of the wider table. The effective table ends at x 396, so all
  // 100 by 264 pixels must have been blanked.
  EXPECT_EQ(count_colour(398, 135, 497, 398, Black), 100 * 264);
  // With one radius per zone the effective radius is that radius itself.
  for (int z = 1; z <= 3; z++) EXPECT_EQ(t.Mask[z][2], t.Mask[z][0]);
  EXPECT_EQ(t.Mask[3][1], 3);  // kept, and still checked
}

// Modified tells that something was changed at some time, not that the record differs now, so a
// second Space that brings Mtype2 back to 1 leaves it set.
TEST(SetupPanel, TwoSpacesRestoreTheMaskTypeButNotModified) {
  TestRecord t = six_inch();
  ASSERT_FALSE(run(t, "Down Space Space Enter"));
  EXPECT_EQ(t.Mtype2, 1);
  EXPECT_EQ(t.Modified, 1);
  EXPECT_TRUE(shows(326, 141, "Outer", White));
  // For radii 2 and 3 the mean is 2.5 and the root mean square 2.5495; the expected text is
  // halfway between them.
  EXPECT_TRUE(shows(406, cell_y(3), "2.5248", White));
}

struct ToggleCase {
  int row;
  int start, after;
  const char* shown;
  // The box fits the longest text of its row plus 4 pixels: 374 + 11 * 8 + 4 = 466 for Inner/Outer
  // and Millimeters, 374 + 6 * 8 + 4 = 426 for Moving. It keeps that width when a shorter text
  // such as Inches is shown.
  int box_right;  // right edge of the box in edit
};

// The row's name, then the value before and the text after: "units_1_to_Millimeters".
std::string case_name(const ToggleCase& c) {
  // Indexed by header row. Row 0 is the zone count and no switch, so its name is empty and no case
  // uses it.
  const char* rows[4] = {"", "mask_entry", "units", "light_source"};
  return std::string(rows[c.row]) + " " + std::to_string(c.start) + " to " + c.shown;
}

class SwitchRow : public ::testing::TestWithParam<ToggleCase> {};

// Expects row 1, 2 or 3; any other row would also give Moving. The pointer leads into t, so a
// write through it sets up the record itself.
int* switch_of(TestRecord& t, int row) {
  return row == 1 ? &t.Mtype2 : row == 2 ? &t.Unit : &t.Moving;
}

TEST_P(SwitchRow, SpaceToggles) {
  const ToggleCase& c = GetParam();
  TestRecord t = six_inch();
  *switch_of(t, c.row) = c.start;
  std::string keys;
  // One Down per row takes the cursor from the zone count to the switch under test.
  for (int i = 0; i < c.row; i++) keys += "Down ";
  ASSERT_FALSE(run(t, keys + "Space"));
  EXPECT_EQ(*switch_of(t, c.row), c.after);
  EXPECT_EQ(t.Modified, 1);
  EXPECT_TRUE(editing(374, header_y(c.row), c.shown));
  int y = header_y(c.row);
  // Three neighbouring pixels, read outwards across the right edge: the fill of the box, its
  // border and the background beyond.
  EXPECT_EQ(px(c.box_right - 1, y), Blue);
  EXPECT_EQ(px(c.box_right, y), Magenta);
  EXPECT_EQ(px(c.box_right + 1, y), Black);
}

// A switch tells just zero from nonzero: starts of 2 and 7 go to 0 as 1 does, and 0 goes to 1.
INSTANTIATE_TEST_SUITE_P(Table, SwitchRow,
                         ::testing::Values(ToggleCase{1, 1, 0, "Effective", 466},
                                           ToggleCase{1, 2, 0, "Effective", 466},
                                           ToggleCase{1, 0, 1, "Inner/Outer", 466},
                                           ToggleCase{2, 1, 0, "Millimeters", 466},
                                           ToggleCase{2, 0, 1, "Inches", 466},
                                           ToggleCase{3, 0, 1, "Moving", 426},
                                           ToggleCase{3, 7, 0, "Fixed", 426}),
                         ByCaseName());

// RoC and inner3 are both checked in each case: the field that was typed into must hold the new
// number, the other must keep the 100 or 2 it had.
struct LeaveCase {
  const char* keys;
  double RoC, inner3;
  ScreenId next;
  int Modified;
};

std::string case_name(const LeaveCase& c) { return c.keys; }

class LeavingThePanel : public ::testing::TestWithParam<LeaveCase> {};

// Esc or a function key ends the panel after the field's value is stored;
// F9 and the other function keys of no screen lead to the panel again.
TEST_P(LeavingThePanel, StoresTheFieldFirst) {
  const LeaveCase& c = GetParam();
  TestRecord t = six_inch();
  ASSERT_TRUE(run(t, c.keys)) << c.keys;
  EXPECT_EQ(t.RoC, c.RoC) << c.keys;
  EXPECT_EQ(t.Mask[3][0], c.inner3) << c.keys;
  EXPECT_EQ(t.nav.next, c.next) << c.keys;
  EXPECT_EQ(t.Modified, c.Modified) << c.keys;
  EXPECT_EQ(t.nav.shown, ScreenId::Setup);
}

// Modified becomes 1 in the cases that type a new number; walking over switches or leaving an
// unchanged radius keeps it 0. S-F4 is not taken for F4: it leads to Setup again, not to Surface.
INSTANTIATE_TEST_SUITE_P(
    Table, LeavingThePanel,
    ::testing::Values(LeaveCase{"Down Down Down Down \"1500\" F4", 1500, 2, ScreenId::Surface, 1},
                      LeaveCase{"Down Down Down Down \"1500\" Esc", 1500, 2, ScreenId::Exit, 1},
                      LeaveCase{"Up \"2.2\" Esc", 100, 2.2, ScreenId::Exit, 1},
                      LeaveCase{"Up \"2.2\" F3", 100, 2.2, ScreenId::Readings, 1},
                      LeaveCase{"Down Esc", 100, 2, ScreenId::Exit, 0},
                      LeaveCase{"Down Down Down F7", 100, 2, ScreenId::Stars, 0},
                      LeaveCase{"F8", 100, 2, ScreenId::Report, 0},
                      LeaveCase{"Up S-F4", 100, 2, ScreenId::Setup, 0},
                      LeaveCase{"F9", 100, 2, ScreenId::Setup, 0},
                      LeaveCase{"Esc", 100, 2, ScreenId::Exit, 0}),
    ByCaseName());

// The starting values, the keys, and what the same three fields must hold afterwards. Fields the
// keys do not pass have equal values before and after.
struct RoundCase {
  const char* what;
  double RoC, Diam, inner1;
  std::string keys;
  double RoC_after, Diam_after, inner1_after;
  int Modified;
};

std::string case_name(const RoundCase& c) { return c.what; }

class PassingThrough : public ::testing::TestWithParam<RoundCase> {};

// A number field passed through without typing stores the value it shows.
TEST_P(PassingThrough, RoundsToTheShownDigits) {
  const RoundCase& c = GetParam();
  TestRecord t = six_inch();
  t.RoC = c.RoC;
  t.Diam = c.Diam;
  t.Mask[1][0] = c.inner1;
  ASSERT_FALSE(run(t, c.keys));
  EXPECT_EQ(t.RoC, c.RoC_after);
  EXPECT_EQ(t.Diam, c.Diam_after);
  EXPECT_EQ(t.Mask[1][0], c.inner1_after);
  EXPECT_EQ(t.Modified, c.Modified);
}

// A field is stored when the cursor leaves it, so row 4, the radius of curvature, needs five
// Downs, the diameter six and the inner radius of zone 1 eight. There 0.1234567 is shown as
// 0.12346 and stored as that, which counts as a change. 1234.5 and 0.5 fit in five digits, so they
// come back equal and Modified stays 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PassingThrough,
    ::testing::Values(
        RoundCase{"radius of curvature rounded", 1234.5678, 6, 0.5, "Down Down Down Down Down", 1234.6,
                  6, 0.5, 1},
        RoundCase{"radius of curvature as shown", 1234.5, 6, 0.5, "Down Down Down Down Down Down",
                  1234.5, 6, 0.5, 0},
        RoundCase{"diameter rounded", 100, 6.0000001, 0.5, "Down Down Down Down Down Down", 100, 6,
                  0.5, 1},
        RoundCase{"inner radius rounded", 100, 6, 0.1234567, SevenDowns + " Down", 100, 6, 0.12346, 1},
        RoundCase{"inner radius as shown", 100, 6, 0.5, SevenDowns + " Down", 100, 6, 0.5, 0}),
    ByCaseName());

TEST(SetupPanel, ANumberFieldThatIsNotANumberCannotBeLeft) {
  TestRecord t = six_inch();
  // Enter, F4 and Esc are tried in turn on the same text. None gets through, so the panel is still
  // open, the record keeps its 100 and the field goes on showing inf.
  ASSERT_FALSE(run(t, "Down Down Down Down \"inf\" Enter F4 Esc"));
  EXPECT_EQ(t.RoC, 100);
  EXPECT_TRUE(shows(374, header_y(4), "inf", Cyan));
}

TEST(SetupPanel, TheCellShowsTheNewEffectiveRadius) {
  TestRecord t = six_inch();
  ASSERT_FALSE(run(t, "Up Right \"3.5\" Enter"));
  EXPECT_EQ(t.Mask[3][1], 3.5);
  EXPECT_TRUE(shows(306, cell_y(3), "3.5", Green));
  // From radii 2 and 3.5: the mean is 2.75, the root mean square 2.8504, and halfway between them
  // lies 2.8002.
  EXPECT_TRUE(shows(406, cell_y(3), "2.8002", White));
}

struct ErrorCase {
  int code;
  const char* message;
};

std::string case_name(const ErrorCase& c) { return "code " + std::to_string(c.code); }

class ErrorOnReentry : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorOnReentry, ShowsTheMessageUntilLeft) {
  const ErrorCase& c = GetParam();
  TestRecord t = six_inch();
  // The walk goes down to row 2, back up to the zone count and on to the inner radii of zones 3
  // and 2. The message has to survive all these moves.
  ASSERT_FALSE(run(t, "Down Down Up Up Up Up", c.code));
  int n = static_cast<int>(std::strlen(c.message));
  // The text is centred on x 322, so n characters of 8 pixels start 4 * n to its left. The red
  // ground begins 3 pixels before the text and the white border one pixel further out, which ties
  // the box to the message's length.
  EXPECT_TRUE(shows(322 - 4 * n, 414, c.message, White)) << c.code;
  EXPECT_EQ(px(319 - 4 * n, 412), Red);
  EXPECT_EQ(px(318 - 4 * n, 412), White);
  EXPECT_STREQ(MaskErrorText(static_cast<MaskCode>(c.code)), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorOnReentry,
    ::testing::Values(
        ErrorCase{1, " Error: One or more of the entered masks have zero effective radius "},
        ErrorCase{2, " Error: The mirror radius of curvature is zero or negative "},
        ErrorCase{3, " Error: The mirror diameter is zero or negative "},
        ErrorCase{4, " Error: The effective mask radii must be in increasing order "},
        ErrorCase{5, " Error: An effective mask radius is larger than the mirror radius "},
        ErrorCase{6, " Error: A mask is less than zero or greater than mirror radius "}),
    ByCaseName());

TEST(SetupPanel, NoErrorLineWithoutAnError) {
  TestRecord t = six_inch();
  ASSERT_FALSE(run(t, ""));
  // The strip covers the place of the message box, whose ground is red and whose text and border
  // are white.
  EXPECT_EQ(count_colour(0, 405, 639, 428, Red), 0);
  EXPECT_EQ(count_colour(0, 405, 639, 428, White), 0);
}

// The check between screens sends a failing description back here with
// its code: the cursor is on the number of zones and the message, naming the
// zone at fault, shows.
TEST(SetupPanel, AFailedCheckComesBackWithItsMessage) {
  TestRecord t = six_inch();
  // An outer radius of 3.25 is larger than the mirror radius, which gives code 6 with zone 2 at
  // fault.
  t.Mask[2][1] = 3.25;
  int code = MaskError(t);
  ASSERT_EQ(code, 6);
  ASSERT_FALSE(run(t, "", code));
  const std::string S = std::string(MaskErrorText(MaskOutOfRange)) + "(zone 2) ";
  // The zone's 9 extra characters move the start of the centred text 36 pixels to the left.
  EXPECT_TRUE(shows(322 - 4 * int(S.size()), 414, S, White));
  EXPECT_TRUE(editing(374, header_y(0), "3"));
}

struct LayoutCase {
  int Mtype2, Nmask;
};

std::string case_name(const LayoutCase& c) {
  return std::string(c.Mtype2 ? "inner_outer" : "effective") + " " + std::to_string(c.Nmask) + " zones";
}

class SetupLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SetupLayout, StandsWhereItShould) {
  const LayoutCase& c = GetParam();
  TestRecord t = six_inch();
  t.Mtype2 = c.Mtype2;
  t.Nmask = c.Nmask;
  // A diameter of 40 means a mirror radius of 20, which leaves room for the largest radius used
  // here, 15.5 in zone 15.
  t.Diam = 40;
  for (int z = 1; z <= 15; z++) {
    t.Mask[z][0] = z;
    t.Mask[z][1] = z + 0.5;
  }
  ASSERT_FALSE(run(t, ""));
  Effective(t);

  const std::string title = " <F2> Setup Panel -- MIRROR.VLM ";
  EXPECT_TRUE(shows(322 - 4 * int(title.size()), 8, title, White));
  // The frame's sides are double lines: white at 98 and 100 with black between them, and again
  // white at 540 and 542.
  for (int x : {98, 100, 540, 542}) EXPECT_EQ(px(x, 200), White) << x;
  EXPECT_EQ(px(99, 200), Black);
  EXPECT_EQ(px(300, 10), White);
  EXPECT_EQ(px(300, 402), White);
  const char* labels[7] = {"    Number of zones", "         Mask Entry",  "  Measurement units",
                           "       Light Source",  "Radius of curvature", "           Diameter",
                           "Desired Deformation"};
  for (int i = 0; i < 7; i++) EXPECT_TRUE(shows(210, header_y(i), labels[i], White)) << i;
  EXPECT_TRUE(editing(374, header_y(0), std::to_string(c.Nmask)));
  EXPECT_TRUE(shows(374, header_y(1), c.Mtype2 ? "Inner/Outer" : "Effective", Green));
  EXPECT_TRUE(shows(374, header_y(2), "Inches", Green));
  EXPECT_TRUE(shows(374, header_y(3), "Fixed", Green));
  EXPECT_TRUE(shows(374, header_y(4), "100", Green));
  EXPECT_TRUE(shows(374, header_y(5), "40", Green));
  EXPECT_TRUE(shows(374, header_y(6), "-1", Green));
  EXPECT_TRUE(prompt_is(ZonesPrompt));
  // The key line has 71 characters and is centred on x 320, so it starts at 36.
  EXPECT_TRUE(shows(320 - 4 * 71, 456,
                    "<ESC>-Exit  <F1>-Load  <F2>-Setup  <F3>-KE Readings  <F4>-Surface Error", LightGray));

  int bottom = 172 + 15 * c.Nmask;
  int left = c.Mtype2 ? 151 : 251, right = c.Mtype2 ? 496 : 396;
  // u is the origin the column lines are measured from. The effective table sits 100 further right
  // and lacks the last two lines, so its right edge is u + 210 = 396 where the full table has u +
  // 410 = 496.
  int u = c.Mtype2 ? 86 : 186;
  std::vector<int> columns = {u + 65, u + 110, u + 210};
  if (c.Mtype2) columns.insert(columns.end(), {u + 310, u + 410});
  for (int x : columns) {
    EXPECT_EQ(px(x, 136), White) << x;
    EXPECT_EQ(px(x, 150), White) << x;
    EXPECT_EQ(px(x, bottom), White) << x;
    EXPECT_EQ(px(x, bottom + 1), Black) << x;
  }
  for (int y : {136, 165, bottom}) {
    EXPECT_EQ(px(left, y), White) << y;
    EXPECT_EQ(px(right, y), White) << y;
    EXPECT_EQ(px(left - 1, y), Black) << y;
    EXPECT_EQ(px(right + 1, y), Black) << y;
  }
  EXPECT_TRUE(shows(u + 72, 153, "Zone", White));
  EXPECT_TRUE(shows(u + 116, 153, "Mask Radius", White));
  if (c.Mtype2) {
    EXPECT_TRUE(shows(302, 153, "Mask Radius", White));
    EXPECT_TRUE(shows(402, 153, "Mask Radius", White));
    EXPECT_TRUE(shows(226, 141, "Inner", White));
    EXPECT_TRUE(shows(326, 141, "Outer", White));
    EXPECT_TRUE(shows(406, 141, "Effective", White));
  } else {
    EXPECT_TRUE(shows(310, 141, "Effective", White));
    // The narrower table must leave both sides blank: 100 columns to its right and 101 to its
    // left, each over the 264 rows from 135 to 398.
    EXPECT_EQ(count_colour(398, 135, 497, 398, Black), 100 * 264);
    EXPECT_EQ(count_colour(150, 135, 250, 398, Black), 101 * 264);
  }
  for (int z = 1; z <= c.Nmask; z++) {
    EXPECT_TRUE(shows(u + 79, cell_y(z), std::to_string(z), White)) << z;
    EXPECT_TRUE(shows(cell_x(c.Mtype2, 0), cell_y(z), text(t.Mask[z][0]), Green)) << z;
    if (c.Mtype2) {
      EXPECT_TRUE(shows(306, cell_y(z), text(t.Mask[z][1]), Green)) << z;
      EXPECT_TRUE(shows(406, cell_y(z), text(t.Mask[z][2]), White)) << z;
    }
  }
  // The cell boxes: 64 pixels wide, rows 15 apart.
  EXPECT_EQ(t.MaskBoxL[1][0].x1, c.Mtype2 ? 202 : 302);
  // A box begins 4 pixels left of and above its text: x 202 for a text at 206, and y 155 + 15 * z
  // where cell_y gives 159 + 15 * z.
  EXPECT_EQ(t.MaskBoxL[1][0].x2 - t.MaskBoxL[1][0].x1, 64);
  EXPECT_EQ(t.MaskBoxL[c.Nmask][0].y1, 155 + 15 * c.Nmask);
  // The boxes of the second and third columns shift by 100 along with the table, so in effective
  // mode they lie beyond its right edge at 396.
  EXPECT_EQ(t.MaskBoxH[2][1].x1, c.Mtype2 ? 302 : 402);
  EXPECT_EQ(t.MaskBoxE[3][2].x1, c.Mtype2 ? 402 : 502);
}

INSTANTIATE_TEST_SUITE_P(Table, SetupLayout,
                         ::testing::Values(LayoutCase{1, 3}, LayoutCase{1, 15}, LayoutCase{0, 3},
                                           LayoutCase{0, 15}),
                         ByCaseName());

}  // namespace

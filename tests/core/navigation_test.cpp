// Where the key that leaves a screen leads: the screens of a table by their
// keys, Esc nowhere, every other function key to the screen shown again.
#include <gtest/gtest.h>

#include "app/screens.h"
#include "core/screen.h"
#include "platform/pc_keys.h"
#include "tests/support/names.h"
#include "tests/support/record.h"

namespace {

// A table as the main loop's, with a screen beside the specified ones.
constexpr ScreenRow Rows[] = {
    {ScreenId::Load, function_key(1), nullptr},
    {ScreenId::Surface, function_key(4), nullptr},
    {ScreenId::Report, function_key(8), nullptr},
    {ScreenId::Stars, extended_key(alt_scan('v')), nullptr},
};

struct LeaveCase {
  const char* name;
  Key key;
  bool leaves;
  ScreenId to;  // where it leads from the readings panel, when it leaves
};

std::string case_name(const LeaveCase& c) { return c.name; }

class Leaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(Leaving, LeadsWhereTheTableSays) {
  const LeaveCase& c = GetParam();
  Navigation nav{ScreenId::Readings, ScreenId::Readings, Rows};
  EXPECT_EQ(nav.leaves(c.key), c.leaves);
  EXPECT_EQ(nav.leave_on(c.key), c.leaves);
  EXPECT_EQ(nav.next, c.leaves ? c.to : ScreenId::Readings) << "next after the key";
  EXPECT_EQ(nav.shown, ScreenId::Readings);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Leaving,
    ::testing::Values(LeaveCase{"F1", function_key(1), true, ScreenId::Load},
                      LeaveCase{"F4", function_key(4), true, ScreenId::Surface},
                      LeaveCase{"F8", function_key(8), true, ScreenId::Report},
                      LeaveCase{"F9", function_key(9), true, ScreenId::Readings},
                      LeaveCase{"ShiftF4", function_key(14), true, ScreenId::Readings},
                      LeaveCase{"AltF10", function_key(40), true, ScreenId::Readings},
                      LeaveCase{"Esc", as_key(Special::Esc), true, ScreenId::Exit},
                      LeaveCase{"AltV", extended_key(alt_scan('v')), true, ScreenId::Stars},
                      LeaveCase{"AltQ", extended_key(alt_scan('q')), false, ScreenId::Readings},
                      LeaveCase{"F11", extended_key(scan::F11), false, ScreenId::Readings},
                      LeaveCase{"Enter", as_key(Special::Enter), false, ScreenId::Readings},
                      LeaveCase{"Down", as_key(Motion::Down), false, ScreenId::Readings},
                      LeaveCase{"v", typed_key('v'), false, ScreenId::Readings}),
    ByCaseName());

// The program's table: one row per screen and per key, the specified
// screens on F1..F8, and no row on a key that draws the screen again (F9,
// F10, a modified function key), on Esc or on F12, which shows the help.
TEST(ScreenTable, EachScreenOnceOnAKeyOfItsOwn) {
  std::span<const ScreenRow> rows = ScreenTable();
  const ScreenId specified[] = {ScreenId::Load,       ScreenId::Setup,       ScreenId::Readings,
                                ScreenId::Surface,    ScreenId::Transverse, ScreenId::Diffraction,
                                ScreenId::Stars,      ScreenId::Report};
  for (int n = 1; n <= 8; n++) {
    Navigation nav{ScreenId::Setup, ScreenId::Setup, rows};
    EXPECT_EQ(nav.destination(function_key(n)), specified[n - 1]) << "F" << n;
  }
  for (std::size_t i = 0; i < rows.size(); i++) {
    const ScreenRow& r = rows[i];
    EXPECT_NE(r.run, nullptr) << ::testing::PrintToString(r.id);
    EXPECT_FALSE(r.key.function() > 8) << ::testing::PrintToString(r.id) << " on a key that redraws";
    EXPECT_FALSE(r.key.kind == KeyKind::Char || r.key.kind == KeyKind::Special ||
                 r.key.kind == KeyKind::Motion)
        << ::testing::PrintToString(r.id) << " on a key the screens edit with";
    EXPECT_NE(r.key, extended_key(scan::F12)) << ::testing::PrintToString(r.id);
    for (std::size_t j = i + 1; j < rows.size(); j++) {
      EXPECT_NE(r.id, rows[j].id) << "twice in the table";
      EXPECT_NE(r.key, rows[j].key) << ::testing::PrintToString(r.id) << " and "
                                    << ::testing::PrintToString(rows[j].id) << " on one key";
    }
  }
}

}  // namespace

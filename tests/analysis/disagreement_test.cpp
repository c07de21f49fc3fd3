/*
 * Checks which zones are flagged when their repeated readings spread far more than those of the
 * other zones, and the note that tells the user. Readings turns nested lists, zones outside and
 * sets inside, into a test description. DisagreeingSets is then checked for the number of flagged
 * zones and the worst of them, and DisagreementNote for its exact text.
 */
#include "analysis/disagreement.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A test of zones whose readings are given set by set, millimetres unless
// inches.
TestDescription Readings(const std::vector<std::vector<double>>& zones, bool inches = false) {
  TestDescription d;
  d.Unit = inches ? 1 : 0;
  d.Nmask = static_cast<int>(zones.size());
  // The first zone sets the number of sets for all, so the list must not be empty and each zone
  // needs at least as many readings as the first.
  d.NKE = static_cast<int>(zones[0].size());
  for (int z = 1; z <= d.Nmask; z++) {
    // Entered and effective radius are alike and rise by 10 from zone to zone, which keeps the
    // zones in increasing order.
    d.Mask[z][0] = d.Mask[z][2] = 10.0 * z;
    // Zones count from 1 in the record but from 0 in the list, while sets count from 0 in both.
    for (int k = 0; k < d.NKE; k++) d.KEdata[z][k] = zones[z - 1][k];
  }
  return d;
}

TEST(DisagreeingSets, AZoneFarBeyondTheOthersScatterIsFlagged) {
  struct Case {
    const char* what;
    TestDescription d;
    // The worst zone is numbered from 1, and 0 means that none is flagged. With two typos the
    // spreads are 4.5 in zone 1 and 36 in zone 5, so zone 5 is named.
    int zones, worst;
  } cases[] = {
      {"set 2 reads 10.1 for 1", Readings({{0.5, 0.52}, {1, 10.1}, {2.1, 2.08}, {3.2, 3.25}}), 1, 2},
      {"a misplaced point", Readings({{0.51, 0.5, 0.53}, {1.02, 1.0, 1.01}, {2.2, 2.18, 22.0}}), 1, 3},
      {"two typos, the larger named", Readings({{0.5, 5.0}, {1, 1.01}, {2, 2.02}, {3, 3.03}, {4, 40}}), 2, 5},
      {"sets that scatter alike", Readings({{0.5, 0.56}, {1, 0.95}, {2.1, 2.03}, {3.2, 3.27}}), 0, 0},
      {"one zone 3 times the others", Readings({{0.5, 0.52}, {1, 1.06}, {2.1, 2.08}, {3.2, 3.22}}), 0, 0},
      // Sets that agree exactly elsewhere are measured against an eye's
      // scatter: 0.05 mm apart is a tester's ordinary judgement.
      {"exact sets but one eye's step", Readings({{0.5, 0.5}, {1, 1.05}, {2, 2}, {3, 3}}), 0, 0},
      {"exact sets but one 0.3 mm off", Readings({{0.5, 0.5}, {1, 1.3}, {2, 2}, {3, 3}}), 1, 2},
      // The same in inches: 0.05 mm is 0.002 inches.
      {"an eye's step in inches", Readings({{0.02, 0.02}, {0.04, 0.042}, {0.08, 0.08}}, true), 0, 0},
      {"a typo in inches", Readings({{0.02, 0.021}, {0.04, 0.4}, {0.08, 0.081}}, true), 1, 2},
      {"one set", Readings({{0.5}, {10}, {2}}), 0, 0},
  };
  for (const Case& c : cases) {
    Disagreement found = DisagreeingSets(c.d);
    EXPECT_EQ(found.zones, c.zones) << c.what;
    EXPECT_EQ(found.worst, c.worst) << c.what;
  }
}

TEST(DisagreeingSets, TheNoteNamesTheZoneAndFitsTheMessageLine) {
  TestDescription one = Readings({{0.5, 0.52}, {1, 10.1}, {2.1, 2.08}, {3.2, 3.25}});
  EXPECT_EQ(DisagreementNote(one, NoteReadings::Without),
            "Check zone 2: its sets disagree far beyond the other zones'");
  EXPECT_EQ(DisagreementNote(one, NoteReadings::With),
            "Check zone 2 (1, 10.1): its sets disagree far beyond the other zones'");
  // Zones 1, 4 and 5 spread by 4.5, 27 and 36, so the note names zone 5 and counts the other two.
  TestDescription three = Readings({{0.5, 5.0}, {1, 1.01}, {2, 2.02}, {3, 30}, {4, 40}, {5, 5.01}});
  std::string note = DisagreementNote(three, NoteReadings::Without);
  EXPECT_EQ(note, "Check zone 5 and 2 more: their sets disagree far beyond the other zones'");
  EXPECT_LE(note.size() + 2, 79u) << "a message box of the screen's width";
  EXPECT_EQ(DisagreementNote(Readings({{0.5, 0.5}, {1, 1}}), NoteReadings::With), "");
}

}  // namespace

// The window's title follows the test in hand: the name once a test is
// open, a mark while it has unsaved changes.
#include <gtest/gtest.h>

#include <cstring>

#include "app/main_loop.h"
#include "app/window_link.h"
#include "platform/window.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace {

TEST(WindowTitle, NamesTheTestAndMarksChanges) {
  struct Case {
    const char* name;
    int modified;
    const char* title;
  } cases[] = {
      {"", 0, "Velmar"},
      {"", 1, "Velmar"},
      {"mirror8.vlm", 0, "Velmar \u2014 mirror8.vlm"},
      {"mirror8.vlm", 1, "Velmar \u2014 mirror8.vlm *"},
      {"Spiegel\u00fc.vlm", 0, "Velmar \u2014 Spiegel\u00fc.vlm"},
      {"a\xff\x01z\xc3.vlm", 0, "Velmar \u2014 a??z?.vlm"},
      {"cut\xe2\x80", 1, "Velmar \u2014 cut?? *"},
  };
  for (const Case& c : cases) {
    TestRecord t;
    std::strcpy(t.Fname, c.name);
    t.Modified = c.modified;
    EXPECT_EQ(WindowTitle(t), c.title) << c.name;
  }
}

// Through the program: the titles a title bar shows one after the other,
// and the plain name again once the program has ended.
TEST(WindowTitle, FollowsTheSession) {
  std::string dir = make_temp_dir();
  InDirectory in{dir};
  CopyExample("mirror8.vlm", dir);
  Session t;
  // Load, switch the mask entry, overwrite on F1, leave from the load panel.
  EXPECT_TRUE(run_with_keys("Space Enter Down Space F1 Enter Esc", [&] { RunVelmar(t); }));
  std::vector<std::string> want = {"Velmar", "Velmar \u2014 mirror8.vlm",
                                   "Velmar \u2014 mirror8.vlm *", "Velmar \u2014 mirror8.vlm"};
  EXPECT_EQ(script_titles(), want);
  EXPECT_EQ(window_title(), "Velmar");
}

}  // namespace

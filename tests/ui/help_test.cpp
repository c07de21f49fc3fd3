// F12 on every screen: the screen's help page, and after any key the
// screen exactly as it was, also in the middle of an edit.
#include <gtest/gtest.h>

#include <set>

#include "app/main_loop.h"
#include "files/picture_file.h"
#include "platform/png_write.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/names.h"
#include "tests/support/png.h"
#include "ui/help.h"
#include "core/screen.h"

namespace {

constexpr ScreenId PagedViews[] = {ScreenId::Intro,      ScreenId::Load,        ScreenId::Setup,
                               ScreenId::Readings,   ScreenId::Surface,     ScreenId::Transverse,
                               ScreenId::Diffraction, ScreenId::Stars,      ScreenId::Save,
                               ScreenId::Views,      ScreenId::Conic,       ScreenId::Recover,
                               ScreenId::MaskDesigner};

// Draws the page of view v as DrawHelpPage draws it.
void draw_page(ScreenId v) {
  initgraph();
  DrawHelpPage(help_page(v));
}

int lit_pixels(int x1, int y1, int x2, int y2) {
  return (x2 - x1 + 1) * (y2 - y1 + 1) - count_colour(x1, y1, x2, y2, Black);
}

// Every page keeps its text inside the frame, above the prompt line, and
// has a title of its own.
TEST(HelpPages, FitInsideTheFrame) {
  std::set<std::string> titles;
  for (ScreenId v : PagedViews) {
    const HelpPage& page = help_page(v);
    draw_page(v);
    EXPECT_EQ(lit_pixels(13, 13, 23, 417), 0) << page.title << ": text left of the margin";
    EXPECT_EQ(lit_pixels(617, 13, 627, 417), 0) << page.title << ": a line longer than "
                                                  << HelpWidth << " characters";
    EXPECT_EQ(lit_pixels(13, 28 + 12 * HelpRows, 627, 417), 0)
        << page.title << ": more than " << HelpRows << " lines";
    EXPECT_GT(lit_pixels(24, 28, 616, 100), 0) << page.title << ": no text";
    EXPECT_TRUE(titles.insert(page.title).second) << page.title << " twice";
  }
}

// The screens reached by keys, each with F12 somewhere in its use; the key
// that leaves the help varies.  `then` is typed after the help, to show
// the field still takes keys.
struct HelpCase {
  const char* name;
  const char* keys;  // from the start of the program to the screen
  ScreenId view;
  const char* back;  // the key that leaves the help page
};

const HelpCase Cases[] = {
    {"intro", "", ScreenId::Intro, "Space"},
    {"load", "Space", ScreenId::Load, "Esc"},
    {"load-new-name", "Space Up \"ab\"", ScreenId::Load, "Enter"},
    {"setup", "Space Enter", ScreenId::Setup, "F4"},
    {"setup-typing-roc", "Space Enter Down Down Down Down \"12\"", ScreenId::Setup, "\"x\""},
    {"setup-mask-error", "Space Up \"fresh\" Enter F4", ScreenId::Setup, "F12"},
    {"readings-typing", "Space Enter F3 Down \"0.5\"", ScreenId::Readings, "Backspace"},
    {"surface", "Space Enter F4 Up", ScreenId::Surface, "Down"},
    {"transverse-typing", "Space Enter F5 \"1.5\"", ScreenId::Transverse, "Enter"},
    {"diffraction-obstruction", "Space Enter F6 Right \"25\"", ScreenId::Diffraction, "Left"},
    {"stars", "Space Enter F7", ScreenId::Stars, "Esc"},
    {"save-as", "Space Enter Down Space F1 Up \"nm\"", ScreenId::Save, "F8"},
    {"views-grating", "Space Enter A-v \"g\" Up", ScreenId::Views, "Tab"},
    {"conic", "Space Enter F4 A-c", ScreenId::Conic, "Up"},
    {"mask-designer-typing", "Space Enter A-m \"12\"", ScreenId::MaskDesigner, "Enter"},
};

class HelpKey : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpKey, ShowsThePageAndLeavesTheScreenAsItWas) {
  const HelpCase& c = GetParam();
  std::string dir = make_temp_dir();
  CopyExample("mirror8.vlm", dir);
  CopyExample("bessel.dat", dir);
  std::string script = std::string(c.keys) + " shot before F12 shot help " + c.back + " shot after";
  EXPECT_EQ(run_replay(dir, script), "waiting\n") << script;
  EXPECT_TRUE(same_pixels(dir + "/before.png", dir + "/after.png"))
      << c.name << ": the screen changed across F12 and " << c.back;
  draw_page(c.view);
  std::string page = dir + "/page.png";
  ASSERT_TRUE(WritePicture(page, png_of_screen(framebuffer())));
  EXPECT_TRUE(same_pixels(page, dir + "/help.png")) << c.name << ": not the page " << help_page(c.view).title;
}

std::string case_name(const HelpCase& c) { return c.name; }

INSTANTIATE_TEST_SUITE_P(Screens, HelpKey, ::testing::ValuesIn(Cases), ByCaseName());

// The field under edit keeps its text, its cursor and its value: what is
// typed after the help goes on from what was typed before it.
TEST(HelpKeyInAField, TheEditGoesOnAfterTheHelp) {
  std::string dir = make_temp_dir();
  InDirectory in{dir};
  CopyExample("mirror8.vlm", dir);
  struct Case {
    const char* keys;
    double TestDescription::*field;
    double want;
  } cases[] = {
      {"Space Enter Down Down Down Down \"12\" F12 Esc \"3\" Enter", &TestDescription::RoC, 123},
      {"Space Enter Down Down Down Down Down \"9\" F12 F12 Backspace \"7\" Enter", &TestDescription::Diam, 7},
  };
  for (const Case& k : cases) {
    Session s;
    EXPECT_FALSE(run_with_keys(k.keys, [&] { RunVelmar(s); })) << k.keys;
    EXPECT_EQ(s.test.*k.field, k.want) << k.keys;
    EXPECT_EQ(s.screen.nav.shown, ScreenId::Setup) << k.keys;
  }
  Session s;
  EXPECT_FALSE(run_with_keys("Space Enter F3 Down \"0.0\" F12 Space \"5\" Enter",
                             [&] { RunVelmar(s); }));
  EXPECT_EQ(s.test.KEdata[1][0], 0.05);
}

}  // namespace

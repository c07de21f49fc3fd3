// The keys the mouse stands for: a click on an entry of the key menu is
// its key on the screens that show the menu; the wheel is Up and Down on
// the analysis screens; everything else is no key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc_keys.h"
#include "tests/support/harness.h"
#include "ui/box.h"
#include "ui/pointer_keys.h"
#include "core/screen.h"

namespace {

std::vector<int> bytes_of(const KeyBytes& k) { return {k.bytes, k.bytes + k.count}; }

const std::vector<int> Esc = {ByteEsc};
std::vector<int> function_bytes(int n) { return {0, scan::F1 + n - 1}; }

// Each entry as the user reads it, and the key it names.
struct Entry {
  const char* text;
  int y;
  std::vector<int> key;
};

const Entry Entries[] = {
    {"<ESC>-Exit", 456, Esc},
    {"<F1>-Load", 456, function_bytes(1)},
    {"<F2>-Setup", 456, function_bytes(2)},
    {"<F3>-KE Readings", 456, function_bytes(3)},
    {"<F4>-Surface Error", 456, function_bytes(4)},
    {"<F5>- Transverse Error", 468, function_bytes(5)},
    {"<F6>-Diffraction", 468, function_bytes(6)},
    {"<F7>-Visualization", 468, function_bytes(7)},
    {"<F8>-Print", 468, function_bytes(8)},
};

// The column where `text` stands on row y of the screen, -1 if nowhere.
int column_of(const std::string& text, int y) {
  for (int x = 0; x + 8 * static_cast<int>(text.size()) <= ScreenW; x++)
    if (shows(x, y, text, LightGray)) return x;
  return -1;
}

class PointerKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    initgraph();
    Menu();
  }
  Navigation nav{ScreenId::Setup, ScreenId::Setup, {}};
};

// Any point of an entry's characters, and of the rows down to the next
// line, is the entry's key.
TEST_F(PointerKeys, AClickOnAnEntryIsItsKey) {
  for (const Entry& e : Entries) {
    int x = column_of(e.text, e.y);
    ASSERT_GE(x, 0) << e.text << " is not on the screen";
    int w = 8 * static_cast<int>(std::string(e.text).size());
    for (int px : {x, x + w / 2, x + w - 1})
      for (int py : {e.y, e.y + 7, e.y + 11})
        EXPECT_EQ(bytes_of(ClickKey(nav, px, py)), e.key) << e.text << " at " << px << "," << py;
  }
}

// Between the entries, beside the lines, above and below them, off the
// screen: no key.  Every lit pixel of the menu is some entry's.
TEST_F(PointerKeys, AClickBesideTheEntriesIsNoKey) {
  for (const Entry& e : Entries) {
    int x = column_of(e.text, e.y);
    int w = 8 * static_cast<int>(std::string(e.text).size());
    EXPECT_EQ(ClickKey(nav, x - 1, e.y).count, 0) << "left of " << e.text;
    EXPECT_EQ(ClickKey(nav, x + w, e.y).count, 0) << "right of " << e.text;
  }
  for (auto [x, y] : std::vector<std::pair<int, int>>{
           {320, 455}, {320, 200}, {0, 456}, {639, 470}, {-5, 460}, {700, 460}, {320, 480}, {320, -1}})
    EXPECT_EQ(ClickKey(nav, x, y).count, 0) << x << "," << y;
  for (int y = 456; y < 480; y++)
    for (int x = 0; x < ScreenW; x++)
      if (px(x, y) == LightGray) {
        EXPECT_GT(ClickKey(nav, x, y).count, 0) << "lit pixel " << x << "," << y;
      }
}

// Only the screens that draw the menu answer clicks; only the analysis
// screens the wheel.
TEST_F(PointerKeys, EachScreenAnswersWhatItShows) {
  struct Case {
    ScreenId view;
    bool menu, wheel;
  } cases[] = {
      {ScreenId::Intro, false, false},      {ScreenId::Load, false, false},      {ScreenId::Setup, true, false},
      {ScreenId::Readings, true, false},    {ScreenId::Surface, true, true},     {ScreenId::Transverse, true, true},
      {ScreenId::Diffraction, true, true},  {ScreenId::Stars, true, true},       {ScreenId::Save, false, false},
      {ScreenId::Help, false, false},
  };
  const std::vector<int> up = {0, scan::Up}, down = {0, scan::Down}, none = {};
  for (const Case& c : cases) {
    nav.shown = c.view;
    EXPECT_EQ(bytes_of(ClickKey(nav, 470, 460)), c.menu ? function_bytes(4) : none) << static_cast<int>(c.view);
    EXPECT_EQ(bytes_of(WheelKey(nav, 1)), c.wheel ? up : none) << static_cast<int>(c.view);
    EXPECT_EQ(bytes_of(WheelKey(nav, -3)), c.wheel ? down : none) << static_cast<int>(c.view);
    EXPECT_EQ(WheelKey(nav, 0).count, 0);
  }
}

}  // namespace

#include "ui/help.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/record.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/box.h"

namespace {

constexpr int TextX = 24;      // left edge of the text
constexpr int FirstRow = 28;   // top of the first line
constexpr int RowPitch = 12;
constexpr Colour HeadingColour = Yellow, KeyColour = LightCyan, TextColour = White, FootColour = LightGray;
constexpr const char* ReturnPrompt = " Press any key to return ";
constexpr const char* Foot = "<F12> on any screen shows its help";

// Width in characters of the key column of a page: its longest key and
// two spaces.
int KeyColumn(const HelpPage& page) {
  std::size_t widest = 0;
  for (HelpLines part : page.parts)
    for (const char* line : part)
      if (const char* bar = std::strchr(line, '|')) widest = std::max<std::size_t>(widest, bar - line);
  return static_cast<int>(widest) + 2;
}

void DrawLine(const char* line, int y, int column) {
  if (line[0] == '#') {
    setcolor(HeadingColour);
    outtextxy(TextX, y, line + 2);
    return;
  }
  const char* bar = std::strchr(line, '|');
  if (bar == nullptr) {
    setcolor(TextColour);
    outtextxy(TextX, y, line);
    return;
  }
  setcolor(KeyColour);
  outtextxy(TextX, y, std::string(line, bar).c_str());
  setcolor(TextColour);
  outtextxy(TextX + 8 * column, y, bar + 1);
}

// The screen and the drawing settings of the moment F12 was pressed; put
// back also when the wait for the key is cut short.
class Keep {
 public:
  explicit Keep(Navigation& nav)
      : nav_(nav), view_(nav.shown), state_(graph_state()),
        screen_(std::make_unique<Framebuffer>(framebuffer())) {}
  ~Keep() {
    framebuffer() = *screen_;
    graph_state() = state_;
    nav_.shown = view_;
  }
  Keep(const Keep&) = delete;
  Keep& operator=(const Keep&) = delete;
  ScreenId view() const { return view_; }

 private:
  Navigation& nav_;
  ScreenId view_;
  GraphState state_;
  std::unique_ptr<Framebuffer> screen_;  // on the heap: too large for a small stack
};

}  // namespace

void DrawHelpPage(const HelpPage& page) {
  cleardevice();
  settextjustify(0, 2);
  settextstyle(0, 0, 1);
  setcolor(TextColour);
  rectangle(10, 10, 630, 420);
  rectangle(12, 12, 628, 418);
  std::string title = std::string(" Help -- ") + page.title + " ";
  Message(TitleStyle, title.c_str(), TitleLine, 0);
  int column = KeyColumn(page);
  int y = FirstRow;
  for (HelpLines part : page.parts)
    for (const char* line : part) {
      DrawLine(line, y, column);
      y += RowPitch;
    }
  Message(PromptStyle, ReturnPrompt, mesloc, 1);
  setcolor(FootColour);
  CenterText(BottomLine, Foot);
}

void ShowHelp(Navigation& nav) {
  Keep keep(nav);
  DrawHelpPage(help_page(keep.view()));
  nav.shown = ScreenId::Help;
  if (getch() == 0) getch();  // an extended key comes as two bytes
}

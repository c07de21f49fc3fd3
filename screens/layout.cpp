#include "screens/layout.h"


#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/numtext.h"

void frame_and_title(const TestRecord& t, const char* title) {
  setcolor(White);
  rectangle(10, 10, 630, 420);
  rectangle(12, 12, 628, 418);
  NamedTitle(title, t.Fname, 4);
}

void vertical_labels(int first, double division) {
  setcolor(White);
  settextjustify(RightText, BottomText);
  char S1[20];
  for (int i = 0; i <= 10; i++) {
    gcvt_text((i + first) * division, 3, S1, sizeof S1);
    outtextxy(LayoutU + 85, LayoutV + 234 - 20 * i, S1);
  }
}

void vertical_caption(int x, int y, const char* caption) {
  setcolor(White);
  settextjustify(LeftText, TopText);
  settextstyle(DefaultFont, VertDir, 1);
  outtextxy(x, y, caption);
  settextstyle(DefaultFont, HorizDir, 1);
}

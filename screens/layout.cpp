#include "screens/layout.h"

#include <cmath>
#include <cstring>

#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/numtext.h"

void frame_and_title(const ScreenState& s, const char* title) {
  setcolor(White);
  rectangle(10, 10, 630, 420);
  rectangle(12, 12, 628, 418);
  NamedTitle(title, s.Fname, TitleLine);
}

void place_vertical_labels(const char* const labels[11], const char* above) {
  setcolor(White);
  settextjustify(RightText, BottomText);
  if (above[0] != '\0') outtextxy(LabelRight, LayoutV + 234 - 20 * 10 - 12, above);
  for (int i = 0; i <= 10; i++) outtextxy(LabelRight, LayoutV + 234 - 20 * i, labels[i]);
}

namespace {

// The labels' texts, each value divided by `scale`; false when one of them
// runs into the caption.
bool label_texts(int first, double division, double scale, char (&S)[11][20]) {
  bool fit = true;
  for (int i = 0; i <= 10; i++) {
    gcvt_text((i + first) * division / scale, 3, S[i], sizeof S[i]);
    if (std::strlen(S[i]) > LabelFits) fit = false;
  }
  return fit;
}

}  // namespace

// Labels too long for the room before the caption (a very large error) are
// given in units of a power of ten, written above the top label: "x1e+03".
void vertical_labels(int first, double division) {
  char S[11][20];
  char factor[20] = "";
  if (!label_texts(first, division, 1, S)) {
    double largest = std::fabs(first) > std::fabs(first + 10) ? std::fabs(first) : std::fabs(first + 10);
    double scale = std::pow(10.0, std::floor(std::log10(largest * division)));
    label_texts(first, division, scale, S);
    factor[0] = 'x';
    gcvt_text(scale, 3, factor + 1, sizeof factor - 1);
  }
  const char* labels[11];
  for (int i = 0; i <= 10; i++) labels[i] = S[i];
  place_vertical_labels(labels, factor);
}

void vertical_caption(int x, int y, const char* caption) {
  setcolor(White);
  settextjustify(LeftText, TopText);
  settextstyle(DefaultFont, VertDir, 1);
  outtextxy(x, y, caption);
  settextstyle(DefaultFont, HorizDir, 1);
}

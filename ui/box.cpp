#include "ui/box.h"

#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "ui/keys.h"

box MakeTextBox(int x1, int y1, BoxColours c, int N) {
  return box{x1, y1, x1 + 8 * N + 8, y1 + 14, c.b, c.f, c.t};
}

void DrawBox(box B) {
  setfillstyle(SolidFill, B.b);
  setlinestyle(SolidLine, 1, 0);
  setcolor(B.f);
  bar3d(B.x1, B.y1, B.x2, B.y2, 0, 0);
}

// The whole box is filled first, so a new text replaces the old one.
void BoxText(box B, const char* S) {
  DrawBox(B);
  setcolor(B.t);
  outtextxy(B.x1 + 4, B.y2 - 10, S);
}

void CenterText(int y, const char* S) {
  outtextxy(320 - 4 * static_cast<int>(std::strlen(S)), y, S);
}

// The box is centred on x 322; with erase the whole line is blanked first.
void Message(int H_L, const char* S, int yloc, int erase) {
  int n = static_cast<int>(std::strlen(S));
  int xs = 318 - 4 * n;
  if (erase != 0) BoxText(MakeTextBox(1, yloc, {Black, Black, Black}, 79), "");
  static const BoxColours Styles[4] = {
      {Blue, White, Yellow}, {Blue, White, White}, {Red, White, White}, {DarkGray, White, White}};
  if (H_L < 0 || H_L >= 4) return;
  BoxText(MakeTextBox(xs, yloc, Styles[H_L], n), S);
}

void PressAnyKey(int H_L, const char* S, int yloc) {
  Message(H_L, S, yloc, 1);
  int m, s, f, esc;
  key(&m, &s, &f, &esc);
}

void NamedTitle(const char* prefix, const char* name, int yloc) {
  constexpr int Fits = 77;  // characters of a title box that stays on the screen
  char shown[NameLen];
  ShortName(name, Fits - 1 - static_cast<int>(std::strlen(prefix)), shown, sizeof shown);
  char title[2 * NameLen];
  std::snprintf(title, sizeof title, "%s%s ", prefix, shown);
  Message(TitleStyle, title, yloc, 0);
}

void ShortName(const char* name, int width, char* out, std::size_t size) {
  std::size_t n = std::strlen(name);
  std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (w + 1 > size) w = size - 1;
  if (n <= w) {
    std::memcpy(out, name, n + 1);
    return;
  }
  std::size_t tail = w / 2;
  std::size_t head = w - tail - 1;
  std::memcpy(out, name, head);
  out[head] = '~';
  std::memcpy(out + head + 1, name + n - tail, tail);
  out[w] = '\0';
}

void Menu() {
  setfillstyle(SolidFill, Black);
  setlinestyle(SolidLine, 1, 0);
  setcolor(LightGray);
  CenterText(456, "<ESC>-Exit  <F1>-Load  <F2>-Setup  <F3>-KE Readings  <F4>-Surface Error");
  CenterText(468, "<F5>- Transverse Error  <F6>-Diffraction  <F7>-Visualization  <F8>-Print");
}

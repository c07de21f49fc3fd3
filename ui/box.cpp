#include "ui/box.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "platform/pc_keys.h"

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

namespace {

// The left edge of a text of n characters centred on the screen.
int CentredLeft(std::size_t n) { return ScreenW / 2 - CharWidth / 2 * static_cast<int>(n); }

}  // namespace

void CenterText(int y, const char* S) { outtextxy(CentredLeft(std::strlen(S)), y, S); }

// The box is centred on x 322; with erase the whole line is blanked first.
void Message(MessageStyle style, const char* S, int yloc, int erase) {
  int n = static_cast<int>(std::strlen(S));
  int xs = 318 - 4 * n;
  if (erase != 0) BoxText(MakeTextBox(1, yloc, {Black, Black, Black}, 79), "");
  static const BoxColours Styles[4] = {
      {Blue, White, Yellow}, {Blue, White, White}, {Red, White, White}, {DarkGray, White, White}};
  if (style < 0 || style >= EraseOnly) return;
  BoxText(MakeTextBox(xs, yloc, Styles[style], n), S);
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

namespace {

struct MenuLine {
  int y;
  const char* text;
};

constexpr int MenuPitch = 12;  // rows from one menu line to the next
constexpr MenuLine MenuLines[] = {
    {BottomLine, "<ESC>-Exit  <F1>-Load  <F2>-Setup  <F3>-KE Readings  <F4>-Surface Error"},
    {BottomLine + MenuPitch, "<F5>- Transverse Error  <F6>-Diffraction  <F7>-Visualization  <F8>-Print"},
};
constexpr const char* EntryGap = "  ";

// The key of an entry's "<NAME>", no key for a name that is none.
KeyBytes EntryKey(std::string_view entry) {
  std::size_t close = entry.find('>');
  if (entry.empty() || entry[0] != '<' || close == std::string_view::npos) return {};
  std::string name(entry.substr(1, close - 1));
  if (name == "ESC") return KeyBytes{1, {ByteEsc, 0}};
  const ExtendedKey* k = extended_key_named(name.c_str());
  if (k == nullptr) return {};
  return KeyBytes{2, {0, static_cast<unsigned char>(k->plain)}};
}

}  // namespace

void Menu() {
  setfillstyle(SolidFill, Black);
  setlinestyle(SolidLine, 1, 0);
  setcolor(LightGray);
  for (const MenuLine& l : MenuLines) CenterText(l.y, l.text);
}

// Each line stands where CenterText puts it; an entry covers its characters
// and the rows down to the next line.
KeyBytes MenuKeyAt(int x, int y) {
  for (const MenuLine& l : MenuLines) {
    if (y < l.y || y >= l.y + MenuPitch) continue;
    std::string_view text = l.text;
    int column = x - CentredLeft(text.size());
    if (column < 0) return {};
    std::size_t at = static_cast<std::size_t>(column / CharWidth);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(EntryGap, start);
      if (end == std::string_view::npos) end = text.size();
      if (at >= start && at < end) return EntryKey(text.substr(start, end - start));
      start = end + std::strlen(EntryGap);
    }
    return {};
  }
  return {};
}

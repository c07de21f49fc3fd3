#include "platform/graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/font8x8.h"

namespace {

// The 16 colours of the PC, as the specified screens draw them.
constexpr std::uint32_t PcColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The colours, then grey k of the ramp at (k * 255 + steps / 2) / steps.
constexpr std::array<std::uint32_t, PaletteSize> MakePalette() {
  std::array<std::uint32_t, PaletteSize> p = {};
  for (int k = 0; k < 16; k++) p[k] = PcColours[k];
  constexpr int steps = PaletteSize - 1 - FirstGrey;
  for (int k = 0; k <= steps; k++) {
    std::uint32_t v = static_cast<std::uint32_t>((k * 255 + steps / 2) / steps);
    p[FirstGrey + k] = v << 16 | v << 8 | v;
  }
  return p;
}

}  // namespace

constexpr std::array<std::uint32_t, PaletteSize> Palette = MakePalette();

namespace {

constexpr std::array<std::uint8_t, 256> MakeGreyEntries() {
  std::array<std::uint8_t, 256> e = {};
  constexpr int steps = PaletteSize - 1 - FirstGrey;
  for (int v = 0; v < 256; v++) {
    int entry = FirstGrey + (v * steps + 127) / 255;
    for (int k = 0; k < 16; k++)
      if (Palette[k] == Palette[entry]) entry = k;
    e[v] = static_cast<std::uint8_t>(entry);
  }
  return e;
}

constexpr std::array<std::uint8_t, 256> GreyEntries = MakeGreyEntries();

}  // namespace

std::uint8_t GreyEntry(std::uint8_t v) { return GreyEntries[v]; }

namespace {

Framebuffer fb;
GraphState gs;

constexpr GraphState DefaultState = {White, White, LeftText, TopText, HorizDir};

int colour_index(int c) { return c & 15; }

void plot(int x, int y, int c) {
  if (x >= 0 && x < ScreenW && y >= 0 && y < ScreenH) fb.px[y][x] = static_cast<std::uint8_t>(c);
}

// Fills the rectangle between the two corners, in any order, clipped.
void fill_rect(long x1, long y1, long x2, long y2, int c) {
  long l = std::max(std::min(x1, x2), 0L), r = std::min(std::max(x1, x2), long(ScreenW - 1));
  long t = std::max(std::min(y1, y2), 0L), b = std::min(std::max(y1, y2), long(ScreenH - 1));
  for (long y = t; y <= b; y++)
    for (long x = l; x <= r; x++) fb.px[y][x] = static_cast<std::uint8_t>(c);
}

// Clips the segment to the screen (Liang-Barsky over doubles); false when
// nothing of it is on the screen.
bool clip_segment(double& x1, double& y1, double& x2, double& y2) {
  double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - 0, (ScreenW - 1) - x1, y1 - 0, (ScreenH - 1) - y1};
  for (int k = 0; k < 4; k++) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
    } else {
      double r = q[k] / p[k];
      if (p[k] < 0) t0 = std::max(t0, r);
      else t1 = std::min(t1, r);
    }
  }
  if (t0 > t1) return false;
  double ax = x1 + t0 * dx, ay = y1 + t0 * dy, bx = x1 + t1 * dx, by = y1 + t1 * dy;
  x1 = ax; y1 = ay; x2 = bx; y2 = by;
  return true;
}

// Bresenham between two on-screen points, both ends drawn.
void draw_segment(int x1, int y1, int x2, int y2, int c) {
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x1, y1, c);
    if (x1 == x2 && y1 == y2) return;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += sx; }
    if (e2 <= dx) { err += dx; y1 += sy; }
  }
}

// Draws one glyph with its top-left cell corner at (x, y); turned a quarter
// turn when vertical, the glyph's top then facing left.
void draw_glyph(unsigned char ch, int x, int y, bool vertical, int c) {
  const std::uint8_t* g = font8x8_glyph(ch);
  for (int gy = 0; gy < 8; gy++)
    for (int gx = 0; gx < 8; gx++) {
      if (!(g[gy] & (0x80 >> gx))) continue;
      if (vertical) plot(x + gy, y + 7 - gx, c);
      else plot(x + gx, y + gy, c);
    }
}

}  // namespace

Framebuffer& framebuffer() { return fb; }
GraphState& graph_state() { return gs; }

void initgraph() {
  gs = DefaultState;
  cleardevice();
}

void closegraph() { gs = DefaultState; }

void cleardevice() { std::memset(fb.px, 0, sizeof fb.px); }

void setcolor(int color) { gs.color = colour_index(color); }

// Every fill is solid.
void setfillstyle(int, int color) { gs.fill_color = colour_index(color); }

// Every line is solid and one pixel wide.
void setlinestyle(int, unsigned, int) {}

void settextjustify(int horiz, int vert) {
  gs.justify_h = horiz;
  gs.justify_v = vert;
}

// The one font, at its one size.
void settextstyle(int, int direction, int) { gs.text_direction = direction; }

// The justification places the text's bounding box: left/centre/right of x,
// top/centre/bottom of y, the given point being an inclusive corner pixel.
void outtextxy(int x, int y, const char* text) {
  long len = static_cast<long>(std::strlen(text));
  bool vertical = gs.text_direction == 1;
  long w = vertical ? 8 : 8 * len, h = vertical ? 8 * len : 8;
  long left = x, top = y;
  if (gs.justify_h == 1) left = x - w / 2;
  if (gs.justify_h == 2) left = x - w + 1;
  if (gs.justify_v == 1) top = y - h / 2;
  if (gs.justify_v == 0) top = y - h + 1;
  if (left > ScreenW || top > ScreenH || left + w < 0 || top + h < 0) return;
  for (long k = 0; k < len; k++) {
    unsigned char ch = static_cast<unsigned char>(text[k]);
    if (vertical) draw_glyph(ch, int(left), int(top + (len - 1 - k) * 8), true, gs.color);
    else draw_glyph(ch, int(left + 8 * k), int(top), false, gs.color);
  }
}

void line(int x1, int y1, int x2, int y2) {
  double ax = x1, ay = y1, bx = x2, by = y2;
  if (!clip_segment(ax, ay, bx, by)) return;
  draw_segment(int(ax + 0.5), int(ay + 0.5), int(bx + 0.5), int(by + 0.5), gs.color);
}

void rectangle(int left, int top, int right, int bottom) {
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}

void bar(int left, int top, int right, int bottom) {
  fill_rect(left, top, right, bottom, gs.fill_color);
}

void bar3d(int left, int top, int right, int bottom, int depth, int topflag) {
  bar(left, top, right, bottom);
  rectangle(left, top, right, bottom);
  if (depth != 0) {
    line(right, bottom, right + depth, bottom - depth);
    line(right + depth, bottom - depth, right + depth, top - depth);
    if (topflag) {
      line(left, top, left + depth, top - depth);
      line(left + depth, top - depth, right + depth, top - depth);
    }
  }
}

void putpixel(int x, int y, int color) { plot(x, y, colour_index(color)); }

int getpixel(int x, int y) {
  if (x < 0 || x >= ScreenW || y < 0 || y >= ScreenH) return 0;
  return fb.px[y][x];
}

void put_picture(int x, int y, int w, int h, const std::uint8_t* entries) {
  int left = std::max(x, 0), right = std::min(x + w, ScreenW);
  int top = std::max(y, 0), bottom = std::min(y + h, ScreenH);
  if (left >= right) return;
  for (int row = top; row < bottom; row++)
    std::memcpy(&fb.px[row][left], entries + static_cast<std::size_t>(row - y) * w + (left - x), right - left);
}

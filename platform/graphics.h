// BGI-style drawing into the one 640 x 480 framebuffer of 16 colours, and
// the grey pictures of the screens beside the specified ones.
//
// Every call is clipped to the screen: any coordinates are safe, and a point
// far off-screen costs no more than one on it.  The drawing settings live in
// one struct, graph_state().
#pragma once

#include <array>
#include <cstdint>

constexpr int ScreenW = 640;
constexpr int ScreenH = 480;
constexpr int CharWidth = 8;  // pixels of a character of the font, across and down

// The framebuffer: one palette index per pixel, row by row; the drawing
// calls only ever write 0..15.
struct Framebuffer {
  std::uint8_t px[ScreenH][ScreenW];
};

// The painter's settings that the drawing depends on.  The program only
// ever asks for solid fills, solid one-pixel lines and the 8 x 8 font at
// size 1, so pattern, line style, font and size are not kept.
struct GraphState {
  int color;           // drawing colour of lines, outlines and text
  int fill_color;      // fill colour of bar and bar3d
  int justify_h;       // 0 left, 1 centre, 2 right
  int justify_v;       // 0 bottom, 1 centre, 2 top
  int text_direction;  // 0 horizontal, 1 turned a quarter turn, reading upward
};

// The 16 colours of the palette, by their names on the PC.
enum Colour {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray,
  DarkGray, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};

// The drawing settings the program uses.
constexpr int SolidFill = 1;                  // fill pattern: the fill colour throughout
constexpr int SolidLine = 0;                  // line style: unbroken
constexpr int LeftText = 0, RightText = 2;    // horizontal justification
constexpr int BottomText = 0, TopText = 2;    // vertical justification
constexpr int DefaultFont = 0;                // the 8 x 8 font
constexpr int HorizDir = 0, VertDir = 1;      // text direction

// The palette: the 16 colours at 0..15, then a ramp of greys from black at
// FirstGrey to white at PaletteSize - 1, evenly spaced in 8-bit sRGB.  RGB,
// 0xRRGGBB.  Every backend and picture takes its colours from here.
constexpr int PaletteSize = 256;
constexpr int FirstGrey = 16;
extern const std::array<std::uint32_t, PaletteSize> Palette;

// The palette entry of the grey nearest the 8-bit sRGB value v.  A grey
// that is also one of the 16 colours (black, the two greys, white) is that
// colour's entry, so that a colour on the screen has one entry.
std::uint8_t GreyEntry(std::uint8_t v);

Framebuffer& framebuffer();
GraphState& graph_state();

// Opens the display: the screen cleared to black and the default settings.
void initgraph();
void closegraph();

void cleardevice();
void setcolor(int color);
void setfillstyle(int pattern, int color);
void setlinestyle(int style, unsigned pattern, int thickness);
void settextjustify(int horiz, int vert);
void settextstyle(int font, int direction, int size);
void outtextxy(int x, int y, const char* text);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
void putpixel(int x, int y, int color);
int getpixel(int x, int y);  // 0 for a point off the screen

// Copies a picture of palette entries (w * h, row by row) with its top left
// corner at (x, y), clipped to the screen.
void put_picture(int x, int y, int w, int h, const std::uint8_t* entries);

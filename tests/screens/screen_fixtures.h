// Test records and screen read-back shared by the analysis screen tests.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>

#include "analysis/conic.h"
#include "platform/font8x8.h"
#include "tests/support/harness.h"
#include "tests/support/mirror8.h"

// The 8-inch paraboloid, with the Bessel table.
inline TestRecord mirror8() {
  TestRecord t = started_record();
  describe_mirror8(t);
  return t;
}

// A perfect paraboloid in millimetres with a moving source: every reading is
// c + X^2/(2R) at its effective radius.
inline TestRecord perfect(double R = 1500, double D = 200) {
  TestRecord t = started_record();
  t.Nmask = 5;
  t.Mtype2 = 0;
  t.Unit = 0;
  t.Moving = 1;
  t.RoC = R;
  t.Diam = D;
  t.Def = -1;
  t.NKE = 1;
  for (int z = 1; z <= 5; z++) {
    double r = D / 2 * (z - 0.5) / 5;
    t.Mask[z][0] = r;
    t.KEdata[z][0] = 5 + r * r / (2 * R);
  }
  std::strcpy(t.Fname, "perfect.vlm");
  return t;
}

// True when S stands at (x, y) as vertical text reading upward, (x, y) the
// top-left pixel of its box: the last character on top, each glyph turned
// a quarter turn with its top facing left.
inline bool shows_upward(int x, int y, const std::string& S, int colour) {
  int len = static_cast<int>(S.size());
  for (int k = 0; k < len; k++) {
    const std::uint8_t* g = font8x8_glyph(static_cast<unsigned char>(S[k]));
    int top = y + (len - 1 - k) * 8;
    for (int gy = 0; gy < 8; gy++)
      for (int gx = 0; gx < 8; gx++) {
        bool on = g[gy] & (0x80 >> gx);
        if (on != (px(x + gy, top + 7 - gx) == colour)) return false;
      }
  }
  return true;
}

// True when the text S ends at column xr and row yb (right and bottom
// justified), drawn in colour.
inline bool shows_right_bottom(int xr, int yb, const std::string& S, int colour) {
  return shows(xr + 1 - 8 * static_cast<int>(S.size()), yb - 7, S, colour);
}

// The text of a Message box in the given style colour at row y.
inline bool shows_message(int y, const std::string& S, int colour) {
  return shows(322 - 4 * static_cast<int>(S.size()), y + 4, S, colour);
}

// A copy of the framebuffer.
inline Framebuffer snapshot() { return framebuffer(); }

struct Rect {
  int x1, y1, x2, y2;
  bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Number of pixels that differ from `before`, outside the rectangles.
inline int changed_outside(const Framebuffer& before, std::initializer_list<Rect> except) {
  int n = 0;
  for (int y = 0; y < ScreenH; y++)
    for (int x = 0; x < ScreenW; x++) {
      bool skip = false;
      for (const Rect& r : except) skip = skip || r.holds(x, y);
      if (!skip) n += before.px[y][x] != framebuffer().px[y][x];
    }
  return n;
}

// The gcvt text of v with N digits.
inline std::string g(double v, int N) {
  char S[40];
  std::snprintf(S, sizeof S, "%.*g", N, v);
  return S;
}

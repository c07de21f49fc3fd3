/*
 * Draws two grey pictures in memory and returns them as PNG bytes. Both work on a Canvas, which
 * drops pixels outside its bounds, so lines, circles and labels may run over the edge without
 * checks by the caller. Later strokes cover earlier ones, so the order of drawing decides what
 * stays visible. BalancePicture maps stations and balances to a fixed plot area; OpenPicture
 * resamples the photograph and scales the disc and zones by the same factor.
 */
#include "photos/diagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/font8x8.h"
#include "platform/png_write.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int MostOpenSide = 1024, LeastOpenSide = 512;

// A grey picture to draw on, 0 black to 255 white.
struct Canvas {
  int width, height;
  std::vector<std::uint8_t> grey;
  Canvas(int w, int h, std::uint8_t ground) : width(w), height(h), grey(std::size_t(w) * h, ground) {}
  void set(int x, int y, std::uint8_t v) {
    if (x >= 0 && y >= 0 && x < width && y < height) grey[std::size_t(y) * width + x] = v;
  }
  // A line from (x0, y0) to (x1, y1), dashed when `dash` > 0 (pixels on,
  // then off), in `v`, or alternately black and white when v < 0.
  void line(double x0, double y0, double x1, double y1, int v, int dash = 0) {
    // The extra step avoids division by zero for a single point and keeps neighbouring samples
    // under a pixel apart on both axes, so the line has no gaps: a length of 10 gives 11 steps.
    int steps = int(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
    for (int i = 0; i <= steps; i++) {
      // With dash 4, samples 0 to 3 are drawn and 4 to 7 skipped.
      if (dash > 0 && (i / dash) % 2 == 1) continue;
      double t = double(i) / steps;
      // Runs of four black and four white samples stay visible on any ground.
      std::uint8_t shade = v >= 0 ? std::uint8_t(v) : (i / 4) % 2 ? 255 : 0;
      set(int(std::lround(x0 + t * (x1 - x0))), int(std::lround(y0 + t * (y1 - y0))), shade);
    }
  }
  void circle(double cx, double cy, double r, int v) {
    // About one sample for each pixel of circumference, with at least 16 so that a tiny circle
    // still closes.
    int steps = std::max(16, int(2 * Pi * r));
    for (int i = 0; i < steps; i++) {
      double a = 2 * Pi * i / steps;
      std::uint8_t shade = v >= 0 ? std::uint8_t(v) : (i / 4) % 2 ? 255 : 0;
      set(int(std::lround(cx + r * std::cos(a))), int(std::lround(cy + r * std::sin(a))), shade);
    }
  }
  void box(int x, int y, int half, std::uint8_t v) {
    for (int j = -half; j <= half; j++)
      for (int i = -half; i <= half; i++) set(x + i, y + j, v);
  }
  // Text with its top-left corner at (x, y), on a plate of `plate` when >= 0.
  void text(int x, int y, const std::string& s, std::uint8_t v, int plate = -1) {
    for (std::size_t k = 0; k < s.size(); k++) {
      const std::uint8_t* g = font8x8_glyph(static_cast<unsigned char>(s[k]));
      for (int row = 0; row < 8; row++)
        for (int col = 0; col < 8; col++) {
          // The top bit of a glyph row is its leftmost pixel.
          bool on = g[row] & (0x80 >> col);
          if (on) set(x + 8 * int(k) + col, y + row, v);
          else if (plate >= 0) set(x + 8 * int(k) + col, y + row, std::uint8_t(plate));
        }
    }
  }
  std::vector<std::uint8_t> png() const { return png_of_grey(grey.data(), width, height); }
};

// The format must take exactly one double; text beyond 63 characters is cut.
std::string number(const char* format, double v) {
  char s[64];
  std::snprintf(s, sizeof s, format, v);
  return s;
}

}  // namespace

std::vector<std::uint8_t> BalancePicture(const ZoneReading& z, const TestDescription& test) {
  const int W = 640, H = 400, left = 70, right = W - 20, top = 40, bottom = H - 50;
  Canvas c(W, H, 255);
  const char* u = test.Unit != 0 ? "in" : "mm";
  const char* f = test.Unit != 0 ? "%.5f" : "%.4f";
  std::string title = "Zone " + std::to_string(z.zone) + ", radius " + number(test.Unit != 0 ? "%.4f" : "%.3f", z.radius) +
                      " " + u + ": ";
  if (z.status == ZoneStatus::Read || z.status == ZoneStatus::IllDetermined)
    title += "reading " + number(f, z.reading) + " +- " + number(f, z.sigma) + " " + u + ", " +
             std::to_string(z.stations) + " stations";
  else
    title += "no reading";
  c.text(left, 12, title, 0);
  c.text(left, H - 20, std::string("station (") + u + "); squares: balance, left against right; line: fit", 0);
  // The floor on vmax keeps a flat or empty balance from dividing by zero in py, and small noise
  // from filling the plot.
  double x0 = INFINITY, x1 = -INFINITY, vmax = 0.05;
  for (auto [x, v] : z.balance) {
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    vmax = std::max(vmax, std::fabs(v));
  }
  // With no stations, or all at one place, the range has no width and px would divide by zero; one
  // unit either side of the reading is shown instead.
  if (!(x1 > x0)) x0 = z.reading - 1, x1 = z.reading + 1;
  const double pad = (x1 - x0) * 0.05;
  // Stations from 10 to 20 get an axis from 9.5 to 20.5; the labels below take the pad off again
  // and print 10 and 20.
  x0 -= pad, x1 += pad, vmax *= 1.1;
  auto px = [&](double x) { return left + (x - x0) / (x1 - x0) * (right - left); };
  // The y axis runs downwards: zero lies at 195, the middle of 40 and 350, and +vmax at 195 - 155
  // = 40.
  auto py = [&](double v) { return (top + bottom) / 2.0 - v / vmax * (bottom - top) / 2.0; };
  c.line(left, top, left, bottom, 0);
  c.line(left, bottom, right, bottom, 0);
  c.line(left, py(0), right, py(0), 160);
  c.text(4, int(py(0)) - 4, "0", 0);
  c.text(4, top, number("%+.2f", vmax), 0);
  c.text(4, bottom - 8, number("%+.2f", -vmax), 0);
  c.text(left, bottom + 6, number(f, x0 + pad), 0);
  std::string last = number(f, x1 - pad);
  c.text(right - 8 * int(last.size()), bottom + 6, last, 0);
  // The line reaches the plot's top or bottom at vmax / |slope| from its null: with slope 0.5,
  // vmax 1 and null 10 it is drawn from 8 to 12, less if the stations' range is narrower. A zero
  // slope would divide by zero.
  if (z.line_slope != 0 && std::isfinite(z.line_slope)) {
    // The line within the plot.
    double a = std::max(x0, z.line_null - vmax / std::fabs(z.line_slope));
    double b = std::min(x1, z.line_null + vmax / std::fabs(z.line_slope));
    if (b > a) c.line(px(a), py(z.line_slope * (a - z.line_null)), px(b), py(z.line_slope * (b - z.line_null)), 110);
  }
  if (z.status == ZoneStatus::Read || z.status == ZoneStatus::IllDetermined) {
    c.line(px(z.reading), top, px(z.reading), bottom, 0, 4);
    for (double side : {-1.0, 1.0}) c.line(px(z.reading + side * z.sigma), py(0) - 6, px(z.reading + side * z.sigma), py(0) + 6, 0);
  }
  for (auto [x, v] : z.balance) {
    // Drawn last, over the lines: a black square of 7 pixels, then a white one of 3 inside it,
    // leaves a hollow mark.
    c.box(int(std::lround(px(x))), int(std::lround(py(v))), 3, 0);
    c.box(int(std::lround(px(x))), int(std::lround(py(v))), 1, 255);
  }
  return c.png();
}

std::vector<std::uint8_t> OpenPicture(const LinearImage& open, const TestDescription& test, const SeriesReading& r) {
  // Scaled to between LeastOpenSide and MostOpenSide pixels a side, each
  // pixel the mean of the photograph's pixels it covers.
  const int side = std::max(open.width, open.height);
  // A longer side of 4000 gives 0.256 and one of 256 gives 2; 800 is kept as it is.
  const double f = side > MostOpenSide ? double(MostOpenSide) / side
                   : side < LeastOpenSide ? double(LeastOpenSide) / side : 1.0;
  // A very narrow photograph would otherwise round down to no pixels.
  const int W = std::max(1, int(open.width * f)), H = std::max(1, int(open.height * f));
  Canvas c(W, H, 0);
  // The brightest light of the face to white.
  std::vector<float> sample;
  for (std::size_t k = 0; k < open.pixels.size(); k += 97) sample.push_back(open.pixels[k]);
  float white = 1;
  if (!sample.empty()) {
    // White is the 99.5th percentile of every 97th pixel, so a few glaring pixels do not darken
    // the rest. The floor below keeps a black photograph from dividing by zero.
    std::size_t at = sample.size() * 995 / 1000;
    std::nth_element(sample.begin(), sample.begin() + at, sample.end());
    white = std::max(sample[at], 1e-6f);
  }
  // The source range [a, b) for picture pixel i. At f = 0.256 pixel 1 takes 3 to 6; at f = 2
  // pixels 0 and 1 both take source pixel 0, since b is held at least one above a.
  auto span = [&](int i, int n, int* a, int* b) {
    *a = std::min(n - 1, int(i / f));
    *b = std::max(*a + 1, std::min(n, int((i + 1) / f)));
  };
  for (int y = 0; y < H; y++) {
    int y0, y1;
    span(y, open.height, &y0, &y1);
    for (int x = 0; x < W; x++) {
      int x0, x1;
      span(x, open.width, &x0, &x1);
      double sum = 0;
      for (int j = y0; j < y1; j++)
        for (int i = x0; i < x1; i++) sum += open.at(i, j);
      c.grey[std::size_t(y) * W + x] = LinearToSrgb8(sum / ((y1 - y0) * (x1 - x0)) / white * 0.9);
    }
  }
  // Whole coordinates are pixel centres, so the half is added before scaling and taken off after:
  // 1999.5, the middle of 4000 pixels, becomes 2000 x 0.256 - 0.5 = 511.5, the middle of 1024.
  const double cx = (r.disc.cx + 0.5) * f - 0.5, cy = (r.disc.cy + 0.5) * f - 0.5, R = r.disc.radius * f;
  c.circle(cx, cy, R, -1);
  c.line(cx - 6, cy, cx + 6, cy, -1);
  c.line(cx, cy - 6, cx, cy + 6, -1);
  const double rim = test.Diam / 2, a = r.knife_angle * Pi / 180;
  for (const ZoneReading& z : r.zones) {
    // The mirror's radius corresponds to R pixels: for Diam 200 and R 400, a zone of radius 50 is
    // drawn at 200.
    double rz = z.radius / rim * R;
    c.circle(cx, cy, rz, -1);
    std::string label = std::to_string(z.zone);
    // Labels sit where the knife's direction crosses the zones; as y runs downwards, a positive
    // angle turns clockwise. The 4 centres a single digit of 8 pixels.
    c.text(int(cx + rz * std::cos(a)) - 4, int(cy + rz * std::sin(a)) - 4, label, 255, 0);
  }
  // These figures are in the photograph's own pixels, not the scaled picture's.
  c.text(4, 4, "disc: centre " + number("%.2f", r.disc.cx) + ", " + number("%.2f", r.disc.cy) + ", radius " +
                   number("%.2f", r.disc.radius) + " pixels",
         255, 0);
  return c.png();
}

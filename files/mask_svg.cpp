#include "files/mask_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Sizes on the paper, in millimetres.
constexpr double Margin = 10;
constexpr double FontSize = 3.5;
constexpr double LineStep = 5.5;
constexpr double CharWidth = 0.6 * FontSize;  // generous for a sans-serif face
constexpr double LeaderRise = 4;              // openings to the lowest label
constexpr double TextGap = 1;                 // a label's end to its leader
constexpr double BarDrop = 12;                // mirror to the scale bar
constexpr double TickHeight = 2;
constexpr double Stroke = 0.25;

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

// Drawing coordinates: in the test's unit, four decimals.
std::string n(double v) { return format("%.4f", v); }

const char* unit_name(int Unit) { return Unit != 0 ? "in" : "mm"; }

// A length as the mask's labels show it.
std::string length(double v, int Unit) { return format(Unit != 0 ? "%.3f" : "%.2f", v); }

// The top edge of a zone's right opening: from x1 to x2 right of the centre
// at h above it.  Where the chords at +-H reach the inner circle, the opening
// runs to the vertical diameter (x1 = 0); where they reach the outer circle,
// it is the whole half annulus and its top edge the outer circle's top.
struct Edge {
  double x1, x2, h;
};

Edge top_edge(double inner, double outer, double H) {
  double h = std::min(H, outer);
  double x1 = H < inner ? std::sqrt(inner * inner - H * H) : 0;
  return {x1, std::sqrt(outer * outer - h * h), h};
}

// The outline of the opening of the annulus inner..outer between the chords
// at +-H on one side of the centre (side +1 right, -1 left).
std::string opening_path(double cx, double cy, double inner, double outer, double H, int side) {
  auto x = [&](double dx) { return n(cx + side * dx); };
  auto y = [&](double dy) { return n(cy + dy); };
  const char* outward = side > 0 ? "1" : "0";  // the arc's sweep through the outer side
  const char* inward = side > 0 ? "0" : "1";
  std::string arc_out = " A " + n(outer) + " " + n(outer) + " 0 0 " + outward + " ";
  std::string arc_in = " A " + n(inner) + " " + n(inner) + " 0 0 " + inward + " ";
  Edge e = top_edge(inner, outer, H);
  std::string d = "M " + x(e.x1) + " " + y(-e.h) + " L " + x(e.x2) + " " + y(-e.h) + arc_out +
                  x(e.x2) + " " + y(e.h) + " L " + x(e.x1) + " " + y(e.h);
  if (H < inner)
    d += arc_in + x(e.x1) + " " + y(-e.h);
  else if (inner > 0)
    d += " L " + x(0) + " " + y(inner) + arc_in + x(0) + " " + y(-inner);
  return d + " Z";
}

std::string text(double x, double y, const std::string& s, const char* anchor = "start") {
  return "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\" text-anchor=\"" + anchor + "\">" + s +
         "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const char* cls) {
  return "<line class=\"" + std::string(cls) + "\" x1=\"" + n(x1) + "\" y1=\"" + n(y1) +
         "\" x2=\"" + n(x2) + "\" y2=\"" + n(y2) + "\"/>\n";
}

double text_width(const std::string& s, double mm) {
  // Count characters, not the bytes of the UTF-8 signs.
  double chars = 0;
  for (unsigned char c : s) chars += (c & 0xc0) != 0x80;
  return chars * CharWidth * mm;
}

}  // namespace

double ScaleBarLength(int Unit) { return Unit != 0 ? 4 : 100; }

std::string MaskSvg(const TestDescription& t, double opening, const std::string& rule,
                    const std::string& date) {
  const int Unit = t.Unit;
  const char* u = unit_name(Unit);
  const double mm = Unit != 0 ? 1 / MmPerInch : 1;  // one millimetre in the test's unit
  const double r = t.Diam / 2, H = opening;
  const int N = t.Nmask;

  // Each zone's leader rises from the middle of the top edge of its right
  // opening, and its label ends at the leader's top, on the mask's card.
  // Zone 1's label is the lowest, just above the openings, and each zone's
  // stands a row higher than the one before: a label crosses only the
  // leaders of zones outside it, and these rise above it.
  std::vector<std::string> labels;
  for (int z = 1; z <= N; z++)
    labels.push_back(format("%d: ", z) + length(t.Mask[z][0], Unit) + " - " +
                     length(t.Mask[z][1], Unit));
  const std::string heading = "Zone: inner - outer radius, " + std::string(u);
  auto foot = [&](int z) {
    Edge e = top_edge(t.Mask[z][0], t.Mask[z][1], H);
    return (e.x1 + e.x2) / 2;
  };
  auto row = [&](int z) { return H + (LeaderRise + (z - 1) * LineStep) * mm; };
  double left = -r, right = r;  // extent of the drawing, from the centre
  for (int z = 1; z <= N; z++)
    left = std::min(left, foot(z) - TextGap * mm - text_width(labels[z - 1], mm));
  left = std::min(left, foot(N) - TextGap * mm - text_width(heading, mm));
  double above = std::max(r, row(N + 1) + FontSize * mm);

  double bar = ScaleBarLength(Unit);
  std::vector<std::string> notes = {
      format("%g %s: check with a ruler that the mask printed at true size", bar, u),
      "Mirror: diameter " + format("%g", t.Diam) + " " + u + ", radius of curvature " +
          format("%g", t.RoC) + " " + u + " (f/" + format("%.2f", t.RoC / (2 * t.Diam)) +
          "), conic " + format("%g", t.Def),
      format("%d zones of equal area from radius ", N) + length(t.Mask[1][0], Unit) + " " + u +
          "; openings " + length(H, Unit) + " " + u + " above and below the centre",
      "Zone count: " + rule,
      "velmar mask, " + date,
  };
  for (const std::string& s : notes) right = std::max(right, -r + text_width(s, mm));
  right = std::max(right, -r + bar);

  double cx = Margin * mm - left, cy = Margin * mm + above;
  double width = cx + right + Margin * mm;
  double bar_x = cx - r, bar_y = cy + std::max(r, H) + BarDrop * mm;
  double notes_y = bar_y + (TickHeight + 2 * LineStep) * mm;
  double height = notes_y + (notes.size() - 1) * LineStep * mm + Margin * mm;

  // Presentation attributes on groups, not a style sheet, so that every
  // viewer and printing path draws the same.
  std::string lines, openings, leaders, texts;
  lines +=
      "<circle class=\"outline\" cx=\"" + n(cx) + "\" cy=\"" + n(cy) + "\" r=\"" + n(r) + "\"/>\n";
  lines += line(cx - 2 * mm, cy, cx + 2 * mm, cy, "centre");
  lines += line(cx, cy - 2 * mm, cx, cy + 2 * mm, "centre");
  for (int z = 1; z <= N; z++) {
    double inner = t.Mask[z][0], outer = t.Mask[z][1];
    for (int side : {-1, 1})
      openings += format("<path class=\"opening\" data-zone=\"%d\" d=\"", z) +
                  opening_path(cx, cy, inner, outer, H, side) + "\"/>\n";
    Edge e = top_edge(inner, outer, H);
    double x = cx + foot(z), y = cy - row(z);
    leaders += line(x, cy - e.h, x, y, "leader");
    texts += text(x - TextGap * mm, y + FontSize * mm / 3, labels[z - 1], "end");
  }
  texts += text(cx + foot(N) - TextGap * mm, cy - row(N + 1) + FontSize * mm / 3, heading, "end");

  lines += line(bar_x, bar_y, bar_x + bar, bar_y, "scale");
  int ticks = Unit != 0 ? 8 : 10;
  for (int k = 0; k <= ticks; k++) {
    double x = bar_x + bar * k / ticks;
    double h = (k == 0 || k == ticks ? 2 : 1) * TickHeight * mm;
    lines += line(x, bar_y - h / 2, x, bar_y + h / 2, "tick");
  }
  for (std::size_t i = 0; i < notes.size(); i++)
    texts += text(bar_x, notes_y + i * LineStep * mm, notes[i]);

  std::string stroke = n(Stroke * mm), thin = n(Stroke * mm / 2);
  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(width) + u + "\" height=\"" +
       n(height) + u + "\" viewBox=\"0 0 " + n(width) + " " + n(height) + "\">\n";
  s += "<rect width=\"" + n(width) + "\" height=\"" + n(height) + "\" fill=\"white\"/>\n";
  s += "<g fill=\"#d8d8d8\" stroke=\"black\" stroke-width=\"" + stroke + "\">\n" + openings +
       "</g>\n";
  s += "<g fill=\"none\" stroke=\"black\" stroke-width=\"" + stroke + "\">\n" + lines + "</g>\n";
  s += "<g fill=\"none\" stroke=\"black\" stroke-width=\"" + thin + "\">\n" + leaders + "</g>\n";
  s += "<g font-family=\"sans-serif\" font-size=\"" + n(FontSize * mm) + "\" fill=\"black\">\n" +
       texts + "</g>\n";
  s += "</svg>\n";
  return s;
}

/*
 * Turns a mask layout into the text of SVG pages whose drawing unit is the test's own unit; paper
 * sizes, kept in millimetres, are multiplied by `mm` on their way in. MaskDrawing's constructor
 * words and wraps the notes and fixes the drawing's size from them, and at() then renders it at a
 * given origin. MaskSvgPages first tries a drawing with its scale bar on one sheet. When that is
 * too large it builds a second one without the bar, renders it once, and repeats that text on the
 * pages, shifted and clipped to a different tile each time.
 */
#include "files/mask_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// Sizes on the paper, in millimetres.
constexpr double PageMargin = 5;   // what printers leave blank at the sheet's edges
constexpr double Overlap = 12;     // shared by neighbouring tiles
constexpr double Footer = 20;      // below a tile: the page's scale bar and how to join
constexpr double FontSize = 3.5;
constexpr double NumberSize = 3;   // the zones' numbers beside their windows
constexpr double LineStep = 5;
constexpr double CharWidth = 0.6 * FontSize;  // generous for a sans-serif face
constexpr double BarDrop = 10;                // mirror to the scale bar
constexpr double TickHeight = 2;
// The cross of a mark spans 4 * MarkRadius = 12 mm, the same as Overlap, so a mark centred in the
// shared strip is whole on both pages; change the two together.
constexpr double MarkRadius = 3;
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

// The window's outline as a path about the centre (cx, cy), y downwards.
std::string window_path(const MaskWindow& w, double cx, double cy) {
  std::string d;
  for (const OutlineStep& s : WindowOutline(w)) {
    std::string at = n(cx + s.x) + " " + n(cy - s.y);
    if (d.empty())
      d = "M " + at;
    else if (s.arc)
      d += " A " + n(s.radius) + " " + n(s.radius) + " 0 0 " + (s.clockwise ? "1 " : "0 ") + at;
    else
      d += " L " + at;
  }
  return d + " Z";
}

// Where a window's number goes: beside the middle of its edge away from the
// horizontal diameter, outside the window.
void number_place(const MaskWindow& w, bool above, double* x, double* y) {
  // The height at which the straight side at x0 meets the outer circle, where the window ends:
  // with outer 50 and x0 30 it is 40, so a `high` of 45 is brought down to 40.
  double reach = std::sqrt(std::max(0.0, w.outer * w.outer - w.x0 * w.x0));
  double edge = above ? std::min(w.high, reach) : std::max(w.low, -reach);
  // Where the edge's line crosses the two circles: for radii 40 and 50 and an edge at 10, x runs
  // from 38.73 to 48.99 and the number goes to 43.86, unless x0 cuts off the near end. An edge at
  // or beyond the inner radius misses that circle, and x0 alone bounds it.
  double outer = std::sqrt(std::max(0.0, w.outer * w.outer - edge * edge));
  double inner = std::fabs(edge) < w.inner ? std::sqrt(w.inner * w.inner - edge * edge) : 0;
  *x = w.side * (std::max(w.x0, inner) + outer) / 2;
  *y = edge;
}

// The lines, each broken at spaces into lines at most `width` long where it
// can be.
std::vector<std::string> Wrapped(const std::vector<std::string>& lines, double width, double mm) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    std::string rest = l;
    while (text_width(rest, mm) > width) {
      // Searches backwards for the last space whose preceding text fits, and leaves cut one past
      // it. With room for 10 characters, "zones of equal area" gives "zones of", then "  equal",
      // then "  area"; the two leading blanks count towards the width.
      std::size_t cut = rest.size();
      while (cut > 0 && (rest[cut - 1] != ' ' || text_width(rest.substr(0, cut - 1), mm) > width)) cut--;
      if (cut <= 1) break;
      out.push_back(rest.substr(0, cut - 1));
      rest = "  " + rest.substr(cut);
    }
    out.push_back(rest);
  }
  return out;
}

// The mask drawn at an origin: every length in the test's unit, y down.
class MaskDrawing {
 public:
  MaskDrawing(const TestDescription& t, const MaskLayout& layout, double opening,
              const std::string& rule, const std::string& date, double notes_width, bool with_bar)
      : layout_(layout), with_bar_(with_bar) {
    unit_ = t.Unit;
    // Drawing units per millimetre: multiplying by it brings a paper size into the test's unit,
    // and dividing, as for the bridge below, goes back to millimetres.
    mm_ = unit_ != 0 ? 1 / MmPerInch : 1;
    r_ = t.Diam / 2;
    const char* u = unit_name(unit_);
    double bar = ScaleBarLength(unit_);
    if (with_bar)
      notes_.push_back(format("%g %s: check with a ruler that the mask printed at true size", bar, u));
    notes_.push_back("Mirror: diameter " + format("%g", t.Diam) + " " + u +
                     ", radius of curvature " + format("%g", t.RoC) + " " + u + " (f/" +
                     format("%.2f", t.RoC / (2 * t.Diam)) + "), conic " + format("%g", t.Def));
    notes_.push_back(format("%d zones of equal area from radius ", t.Nmask) +
                     length(t.Mask[1][0], unit_) + " " + u + " to the edge");
    notes_.push_back("Openings " + length(opening, unit_) + " " + u +
                     (layout.alternating ? " high, above and below the centre in turn; "
                                         : " above and below the centre; ") +
                     format("%.1f mm of card between them", layout.bridge / mm_));
    notes_.push_back("Zone count: " + rule);
    std::string zones = "Zones, inner - outer radius, " + std::string(u) + ":";
    for (int z = 1; z <= t.Nmask; z++) {
      std::string item = format(" %d: ", z) + length(t.Mask[z][0], unit_) + " - " +
                         length(t.Mask[z][1], unit_) + (z < t.Nmask ? ";" : "");
      // The list is broken between zones here, before Wrapped sees it, since Wrapped may break at
      // a space inside an entry and part a zone's two radii.
      if (text_width(zones + item, mm_) > notes_width) {
        notes_.push_back(zones);
        zones = "";
      }
      zones += item;
    }
    notes_.push_back(zones);
    notes_.push_back("velmar mask, " + date);
    notes_ = Wrapped(notes_, notes_width, mm_);
    width_ = t.Diam;
    for (const std::string& s : notes_) width_ = std::max(width_, text_width(s, mm_));
    width_ = std::max(width_, bar);
    bar_y_ = t.Diam + BarDrop * mm_;
    // With the bar the notes start 2 + 2 * 5 = 12 mm beneath it, otherwise in its place. For a 200
    // mm mirror with the bar and 8 lines of notes, notes_y_ is 222 and height_ is 222 + 35 + 3.5 =
    // 260.5.
    notes_y_ = with_bar ? bar_y_ + (TickHeight + 2 * LineStep) * mm_ : bar_y_;
    height_ = notes_y_ + (notes_.size() - 1) * LineStep * mm_ + FontSize * mm_;
  }

  double width() const { return width_; }
  double height() const { return height_; }

  // The groups of the drawing with its top-left corner at (ox, oy).
  std::string at(double ox, double oy) const {
    double cx = ox + width_ / 2, cy = oy + r_;
    std::string lines, openings, texts, numbers;
    lines += "<circle class=\"outline\" cx=\"" + n(cx) + "\" cy=\"" + n(cy) + "\" r=\"" + n(r_) +
             "\"/>\n";
    lines += line(cx - 2 * mm_, cy, cx + 2 * mm_, cy, "centre");
    lines += line(cx, cy - 2 * mm_, cx, cy + 2 * mm_, "centre");
    for (const MaskWindow& w : layout_.windows) {
      openings += format("<path class=\"opening\" data-zone=\"%d\" d=\"", w.zone) +
                  window_path(w, cx, cy) + "\"/>\n";
      // A window wholly above or below the centre has its number on that side; where windows span
      // the centre, odd zones are numbered above and even ones below, which keeps neighbouring
      // numbers apart.
      bool above = w.high > 0 && (w.low > 0 || w.zone % 2 == 1);
      double x, y;
      number_place(w, above, &x, &y);
      double gap = 0.8 * mm_;
      // The y of a text is its baseline, so a number below the edge is lowered by three quarters
      // of its size, about the height of a digit, as well as by the gap; above the edge the gap is
      // enough.
      numbers += text(cx + x, above ? cy - y - gap : cy - y + gap + NumberSize * mm_ * 0.75,
                      format("%d", w.zone), "middle");
    }
    double bar_x = cx - r_;
    if (with_bar_) lines += ScaleBar(bar_x, oy + bar_y_);
    for (std::size_t i = 0; i < notes_.size(); i++)
      texts += text(ox, oy + notes_y_ + i * LineStep * mm_, notes_[i]);
    std::string stroke = n(Stroke * mm_);
    return "<g fill=\"#d8d8d8\" stroke=\"black\" stroke-width=\"" + stroke + "\">\n" + openings +
           "</g>\n<g fill=\"none\" stroke=\"black\" stroke-width=\"" + stroke + "\">\n" + lines +
           "</g>\n<g font-family=\"sans-serif\" font-size=\"" + n(NumberSize * mm_) +
           "\" fill=\"black\">\n" + numbers + "</g>\n" + Texts(texts);
  }

  // Text in the drawing's face.
  std::string Texts(const std::string& texts) const {
    return "<g font-family=\"sans-serif\" font-size=\"" + n(FontSize * mm_) +
           "\" fill=\"black\">\n" + texts + "</g>\n";
  }

  // The scale bar with its ticks, from (x, y) rightwards.
  std::string ScaleBar(double x, double y) const {
    // This does not look at with_bar_, so the tiled pages can take their footer's bar from a
    // drawing built without one. 100 mm are split into ten steps of 10 mm, 4 in into eight of half
    // an inch.
    double bar = ScaleBarLength(unit_);
    std::string s = line(x, y, x + bar, y, "scale");
    int ticks = unit_ != 0 ? 8 : 10;
    for (int k = 0; k <= ticks; k++) {
      double tx = x + bar * k / ticks;
      double h = (k == 0 || k == ticks ? 2 : 1) * TickHeight * mm_;
      s += line(tx, y - h / 2, tx, y + h / 2, "tick");
    }
    return s;
  }

 private:
  // Held by reference: the layout must outlive the drawing, as at() reads its windows.
  const MaskLayout& layout_;
  bool with_bar_;
  int unit_ = 0;
  double mm_ = 1, r_ = 0;
  std::vector<std::string> notes_;
  double width_ = 0, height_ = 0, bar_y_ = 0, notes_y_ = 0;
};

std::string page(double width, double height, int Unit, const std::string& body) {
  const char* u = unit_name(Unit);
  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The physical size and the viewBox carry the same numbers, so one drawing unit prints as one
  // millimetre or inch; altering one of them alone would change the scale.
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(width) + u + "\" height=\"" +
       n(height) + u + "\" viewBox=\"0 0 " + n(width) + " " + n(height) + "\">\n";
  s += "<rect width=\"" + n(width) + "\" height=\"" + n(height) + "\" fill=\"white\"/>\n";
  return s + body + "</svg>\n";
}

// An alignment mark: a circle and its cross, at the same place of the
// drawing on both pages that share it.
std::string mark(double x, double y, double mm) {
  return "<circle class=\"mark\" cx=\"" + n(x) + "\" cy=\"" + n(y) + "\" r=\"" +
         n(MarkRadius * mm) + "\"/>\n" + line(x - 2 * MarkRadius * mm, y, x + 2 * MarkRadius * mm, y, "mark") +
         line(x, y - 2 * MarkRadius * mm, x, y + 2 * MarkRadius * mm, "mark");
}

// How many tiles of `tile` cover `extent`, neighbours sharing Overlap.
int tiles(double extent, double tile, double overlap) {
  // n tiles cover n * (tile - overlap) + overlap, solved here for n and rounded up: an extent of
  // 300 with tiles of 200 sharing 12 gives 288 / 188, so 2 tiles. The tile must be larger than the
  // overlap.
  if (extent <= tile) return 1;
  return static_cast<int>(std::ceil((extent - overlap) / (tile - overlap)));
}

}  // namespace

double ScaleBarLength(int Unit) { return Unit != 0 ? 4 : 100; }

PaperSize SizeOf(Paper paper) {
  return paper == Paper::Letter ? PaperSize{215.9, 279.4} : PaperSize{210, 297};
}

std::vector<std::string> MaskSvgPages(const TestDescription& t, const MaskLayout& layout,
                                      double opening, const std::string& rule,
                                      const std::string& date, Paper paper) {
  const double mm = t.Unit != 0 ? 1 / MmPerInch : 1;
  PaperSize sheet = SizeOf(paper);
  double W = sheet.width * mm, H = sheet.height * mm, m = PageMargin * mm;
  std::string stroke = n(Stroke * mm);

  MaskDrawing whole(t, layout, opening, rule, date, W - 2 * m, true);
  if (whole.width() <= W - 2 * m && whole.height() <= H - 2 * m) {
    double ox = (W - whole.width()) / 2, oy = m + (H - 2 * m - whole.height()) / 2;
    return {page(W, H, t.Unit, whole.at(ox, oy))};
  }

  // Tiles: the drawing without its own bar, each page with one below its tile.
  double tw = W - 2 * m, th = H - 2 * m - Footer * mm, o = Overlap * mm;
  MaskDrawing d(t, layout, opening, rule, date, t.Diam, false);
  int columns = tiles(d.width(), tw, o), rows = tiles(d.height(), th, o);
  // Centres the drawing in what the tiles cover together: on A4 a width of 300 mm takes 2 columns
  // covering 388 mm, and shift_x is 44.
  double shift_x = ((columns - 1) * (tw - o) + tw - d.width()) / 2;
  double shift_y = ((rows - 1) * (th - o) + th - d.height()) / 2;
  std::string drawing = d.at(shift_x, shift_y);
  std::string marks;  // in the coordinates of the tiles' whole
  // Column i + 1 begins at (i + 1) * (tw - o) and shares its first o with the column before, so o
  // / 2 further on is the middle of the strip: 188 + 6 = 194 mm for the first pair on A4.
  for (int i = 0; i + 1 < columns; i++)
    for (int j = 0; j < rows; j++) marks += mark((i + 1) * (tw - o) + o / 2, j * (th - o) + th / 2, mm);
  for (int j = 0; j + 1 < rows; j++)
    for (int i = 0; i < columns; i++) marks += mark(i * (tw - o) + tw / 2, (j + 1) * (th - o) + o / 2, mm);

  std::vector<std::string> pages;
  int count = columns * rows;
  for (int j = 0; j < rows; j++)
    for (int i = 0; i < columns; i++) {
      double X = i * (tw - o), Y = j * (th - o);
      std::string trims;
      // The page that goes on top is the one cut, along the middle of the strip and through the
      // marks' centres; the first column and the first row have no neighbour on that side, hence
      // no line.
      if (i > 0) trims += line(X + o / 2, Y, X + o / 2, Y + th, "trim");
      if (j > 0) trims += line(X, Y + o / 2, X + tw, Y + o / 2, "trim");
      std::string body;
      body += "<defs><clipPath id=\"tile\"><rect x=\"" + n(m) + "\" y=\"" + n(m) + "\" width=\"" +
              n(tw) + "\" height=\"" + n(th) + "\"/></clipPath></defs>\n";
      // The clip sits on the outer group and so is in page coordinates: it stays at the margins
      // while the translation brings the tile's corner (X, Y) to (m, m). Swapping the two groups
      // would move the clip along with the drawing.
      body += "<g clip-path=\"url(#tile)\">\n<g transform=\"translate(" + n(m - X) + " " + n(m - Y) +
              ")\">\n" + drawing + "<g fill=\"none\" stroke=\"black\" stroke-width=\"" + stroke +
              "\">\n" + marks + "</g>\n<g fill=\"none\" stroke=\"black\" stroke-width=\"" + stroke +
              "\" stroke-dasharray=\"" + n(2 * mm) + " " + n(1.5 * mm) + "\">\n" + trims +
              "</g>\n</g>\n</g>\n";
      body += "<rect class=\"tile\" x=\"" + n(m) + "\" y=\"" + n(m) + "\" width=\"" + n(tw) +
              "\" height=\"" + n(th) + "\" fill=\"none\" stroke=\"#999999\" stroke-width=\"" +
              n(Stroke * mm / 2) + "\"/>\n";
      double bar_y = m + th + 6 * mm;
      body += "<g fill=\"none\" stroke=\"black\" stroke-width=\"" + stroke + "\">\n" +
              d.ScaleBar(m, bar_y) + "</g>\n";
      double bar = ScaleBarLength(t.Unit);
      // Pages count along the rows: with 2 columns, the first page of row 2 is 1 * 2 + 0 + 1 = 3.
      std::string label = format("Page %d of %d: row %d of %d, column %d of %d.", j * columns + i + 1,
                                 count, j + 1, rows, i + 1, columns);
      std::string how =
          "Cut along the dashed lines; lay each page on its neighbours left and above, marks on marks.";
      std::string check = format("%g %s: check with a ruler that the page printed at true size", bar,
                                 unit_name(t.Unit));
      body += d.Texts(text(m + bar + 4 * mm, bar_y + FontSize * mm / 3, check) +
                      text(m, bar_y + 2 * LineStep * mm, label) +
                      text(m, bar_y + 3 * LineStep * mm, how));
      pages.push_back(page(W, H, t.Unit, body));
    }
  return pages;
}

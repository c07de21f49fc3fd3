// The mask drawing read back as a printer and a cutter meet it: pages of
// the paper's size, a scale bar on each, windows with card between them.
#include "files/mask_svg.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/mask_design.h"

namespace {

// The drawing parsed back: the elements in document order with their
// attributes and the translation of the groups around them, and the text.
struct Element {
  std::string name;
  std::map<std::string, std::string> attr;
  double dx = 0, dy = 0;  // where the groups around it move it
};

struct Drawing {
  bool parsed = false;
  std::string root;
  std::vector<Element> elements;
  std::string text;
};

void collect(xmlNode* node, double dx, double dy, Drawing& out) {
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    double x = dx, y = dy;
    if (n->type == XML_ELEMENT_NODE) {
      Element e;
      e.name = reinterpret_cast<const char*>(n->name);
      for (xmlAttr* a = n->properties; a != nullptr; a = a->next) {
        xmlChar* v = xmlNodeGetContent(a->children);
        e.attr[reinterpret_cast<const char*>(a->name)] = reinterpret_cast<const char*>(v);
        xmlFree(v);
      }
      auto t = e.attr.find("transform");
      double tx = 0, ty = 0;
      if (t != e.attr.end()) {
        EXPECT_EQ(std::sscanf(t->second.c_str(), "translate(%lf %lf)", &tx, &ty), 2) << t->second;
        x += tx;
        y += ty;
      }
      e.dx = x;
      e.dy = y;
      out.elements.push_back(e);
    } else if (n->type == XML_TEXT_NODE) {
      out.text += reinterpret_cast<const char*>(n->content);
      out.text += '\n';
    }
    collect(n->children, x, y, out);
  }
}

Drawing parse(const std::string& svg) {
  Drawing out;
  xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "mask.svg", "UTF-8",
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return out;
  xmlNode* root = xmlDocGetRootElement(doc);
  out.parsed = true;
  out.root = reinterpret_cast<const char*>(root->name);
  collect(root, 0, 0, out);
  xmlFreeDoc(doc);
  return out;
}

std::vector<const Element*> having(const Drawing& d, const std::string& name,
                                   const std::string& cls) {
  std::vector<const Element*> found;
  for (const Element& e : d.elements) {
    auto c = e.attr.find("class");
    if (e.name == name && c != e.attr.end() && c->second == cls) found.push_back(&e);
  }
  return found;
}

double number(const Element& e, const char* name) { return std::atof(e.attr.at(name).c_str()); }

struct Point {
  double x, y;
};

// The boundary of a path of M, L, A and Z steps, sampled every `step`; its
// arcs must run about (cx, cy), with the radii they name in `radii`.
std::vector<Point> boundary(const std::string& d, double cx, double cy, double step,
                            std::vector<double>& radii) {
  std::vector<Point> pts;
  std::istringstream in(d);
  std::string s;
  Point at{0, 0}, start{0, 0};
  auto line_to = [&](Point to) {
    double len = std::hypot(to.x - at.x, to.y - at.y);
    int k = std::max(1, static_cast<int>(len / step));
    for (int i = 1; i <= k; i++) pts.push_back({at.x + (to.x - at.x) * i / k, at.y + (to.y - at.y) * i / k});
    at = to;
  };
  while (in >> s) {
    if (s == "M") {
      in >> at.x >> at.y;
      start = at;
      pts.push_back(at);
    } else if (s == "L") {
      Point to;
      in >> to.x >> to.y;
      line_to(to);
    } else if (s == "A") {
      double rx, ry, rotation, large, sweep;
      Point to;
      in >> rx >> ry >> rotation >> large >> sweep >> to.x >> to.y;
      EXPECT_EQ(rx, ry);
      EXPECT_EQ(large, 0);
      EXPECT_NEAR(std::hypot(at.x - cx, at.y - cy), rx, 1e-3) << "an arc about the centre";
      EXPECT_NEAR(std::hypot(to.x - cx, to.y - cy), rx, 1e-3) << "an arc about the centre";
      radii.push_back(rx);
      double a0 = std::atan2(at.y - cy, at.x - cx), a1 = std::atan2(to.y - cy, to.x - cx);
      // Sweep 1 runs clockwise on the page, where y grows downwards: the
      // angle grows.
      double span = sweep != 0 ? a1 - a0 : a0 - a1;
      while (span < 0) span += 2 * M_PI;
      int k = std::max(1, static_cast<int>(span * rx / step));
      for (int i = 1; i <= k; i++) {
        double a = a0 + (sweep != 0 ? 1 : -1) * span * i / k;
        pts.push_back({cx + rx * std::cos(a), cy + rx * std::sin(a)});
      }
      at = to;
    } else if (s == "Z") {
      line_to(start);
    } else {
      ADD_FAILURE() << "a path step " << s;
      break;
    }
  }
  return pts;
}

struct Opening {
  int zone;
  std::vector<Point> edge;
  std::vector<double> radii;
};

// The least distance between the boundaries of two different openings,
// found on a grid of cells `cell` wide; `cell` when none come closer.
double closest(const std::vector<Opening>& openings, double cell) {
  std::map<std::pair<long, long>, std::vector<std::pair<int, Point>>> grid;
  for (int k = 0; k < static_cast<int>(openings.size()); k++)
    for (Point p : openings[k].edge)
      grid[{std::lround(std::floor(p.x / cell)), std::lround(std::floor(p.y / cell))}].push_back({k, p});
  double least = cell;
  for (const auto& [key, here] : grid)
    for (long i = -1; i <= 1; i++)
      for (long j = -1; j <= 1; j++) {
        auto there = grid.find({key.first + i, key.second + j});
        if (there == grid.end()) continue;
        for (const auto& [k, p] : here)
          for (const auto& [l, q] : there->second)
            if (k != l) least = std::min(least, std::hypot(p.x - q.x, p.y - q.y));
      }
  return least;
}

struct DrawingCase {
  const char* what;
  double Diam, RoC;
  int Unit, Zones;
  double FirstInner, Opening;
  Paper paper;
  int pages;
  bool alternating;
};

class MaskPages : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(MaskPages, PrintAtTrueSizeOnTheSheetWithCardBetweenTheOpenings) {
  const DrawingCase& c = GetParam();
  SCOPED_TRACE(c.what);
  MaskRequest m;
  m.Diam = c.Diam;
  m.RoC = c.RoC;
  m.Unit = c.Unit;
  m.Zones = c.Zones;
  m.FirstInner = c.FirstInner;
  m.Opening = c.Opening;
  ASSERT_EQ(CheckMaskRequest(m), MaskFault::None);
  TestDescription t;
  DescribeMaskTest(m, t);
  const double mm = c.Unit != 0 ? 1 / MmPerInch : 1, eps = 2e-4;
  MaskLayout layout = LayMaskWindows(t, c.Opening, DefaultBridgeMm * mm);
  EXPECT_EQ(layout.alternating, c.alternating);
  std::vector<std::string> pages =
      MaskSvgPages(t, layout, c.Opening, "the rule of the test", "2031-04-05", c.paper);
  ASSERT_EQ(static_cast<int>(pages.size()), c.pages);

  const std::string unit = c.Unit != 0 ? "in" : "mm";
  PaperSize sheet = SizeOf(c.paper);
  double W = sheet.width * mm, H = sheet.height * mm, margin = 4.9 * mm;
  std::vector<Opening> openings;
  double cx = 0, cy = 0, r = c.Diam / 2;
  std::vector<std::pair<Point, Point>> tiles;  // each page's tile in the drawing's coordinates
  for (std::size_t k = 0; k < pages.size(); k++) {
    SCOPED_TRACE("page " + std::to_string(k + 1));
    Drawing d = parse(pages[k]);
    ASSERT_TRUE(d.parsed) << "not well-formed XML";
    ASSERT_EQ(d.root, "svg");

    // The sheet's size, one drawing unit to one of the test's units.
    const Element& svg = d.elements[0];
    std::istringstream box(svg.attr.at("viewBox"));
    double x0, y0, vw, vh;
    box >> x0 >> y0 >> vw >> vh;
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
    EXPECT_NEAR(vw, W, eps);
    EXPECT_NEAR(vh, H, eps);
    double w = std::atof(svg.attr.at("width").c_str()), h = std::atof(svg.attr.at("height").c_str());
    EXPECT_EQ(svg.attr.at("width").substr(svg.attr.at("width").size() - 2), unit);
    EXPECT_NEAR(w, W, eps);
    EXPECT_NEAR(h, H, eps);

    // One scale bar, within the printer's reach.
    auto bars = having(d, "line", "scale");
    ASSERT_EQ(bars.size(), 1u);
    const Element& bar = *bars[0];
    EXPECT_NEAR(number(bar, "x2") - number(bar, "x1"), ScaleBarLength(c.Unit), eps);
    EXPECT_GE(number(bar, "x1") + bar.dx, margin);
    EXPECT_LE(number(bar, "x2") + bar.dx, W - margin);
    EXPECT_LE(number(bar, "y1") + bar.dy, H - margin);

    auto outlines = having(d, "circle", "outline");
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_NEAR(number(*outlines[0], "r"), r, eps);
    double ox = number(*outlines[0], "cx"), oy = number(*outlines[0], "cy");
    if (pages.size() == 1) {
      // The whole mirror within the printer's reach.
      EXPECT_GE(ox - r, margin);
      EXPECT_LE(ox + r, W - margin);
      EXPECT_GE(oy - r, margin);
      EXPECT_TRUE(having(d, "circle", "mark").empty());
    } else {
      // A tile of the drawing, marks where it overlaps its neighbours.
      EXPECT_FALSE(having(d, "circle", "mark").empty());
      auto clip = having(d, "rect", "tile");
      ASSERT_EQ(clip.size(), 1u);
      const Element& e = *outlines[0];
      double x = number(*clip[0], "x") - e.dx, y = number(*clip[0], "y") - e.dy;
      tiles.push_back({{x, y}, {x + number(*clip[0], "width"), y + number(*clip[0], "height")}});
      EXPECT_NE(d.text.find(" of " + std::to_string(pages.size())), std::string::npos);
    }
    if (k > 0) continue;
    cx = ox;
    cy = oy;
    for (const Element* e : having(d, "path", "opening")) {
      Opening o;
      o.zone = std::atoi(e->attr.at("data-zone").c_str());
      o.edge = boundary(e->attr.at("d"), cx, cy, 0.05 * mm, o.radii);
      openings.push_back(o);
    }
    for (int z = 1; z <= c.Zones; z++)
      EXPECT_NE(d.text.find(std::to_string(z) + ": "), std::string::npos) << "no radii of zone " << z;
    EXPECT_NE(d.text.find("the rule of the test"), std::string::npos);
    EXPECT_NE(d.text.find("2031-04-05"), std::string::npos);
    std::ostringstream data;
    data << "diameter " << c.Diam << " " << unit << ", radius of curvature " << c.RoC << " " << unit;
    EXPECT_NE(d.text.find(data.str()), std::string::npos) << data.str();
  }

  // The tiles cover the mirror, neighbours overlapping by a centimetre.
  if (pages.size() > 1) {
    for (double x = cx - r; x <= cx + r; x += r / 20)
      for (double y = cy - r; y <= cy + r; y += r / 20) {
        bool covered = false;
        for (auto [a, b] : tiles) covered = covered || (x >= a.x && x <= b.x && y >= a.y && y <= b.y);
        EXPECT_TRUE(covered) << "the point " << x << "," << y << " of the mirror is on no page";
      }
    EXPECT_GE(tiles[0].second.x - tiles[1].first.x, 10 * mm) << "the first two pages overlap";
  }

  // Two windows a zone, one each side of the centre, within the mirror,
  // bounded by the zone's radii as the new test has them; odd zones above
  // the centre and even zones below where they alternate.
  ASSERT_EQ(openings.size(), 2u * c.Zones);
  for (const Opening& o : openings) {
    ASSERT_TRUE(o.zone >= 1 && o.zone <= c.Zones);
    double inner = t.Mask[o.zone][0], outer = t.Mask[o.zone][1], side = 0;
    bool outer_arc = false;
    for (double radius : o.radii) {
      EXPECT_TRUE(std::fabs(radius - inner) < eps || std::fabs(radius - outer) < eps)
          << "zone " << o.zone << ": arc of radius " << radius;
      outer_arc = outer_arc || std::fabs(radius - outer) < eps;
    }
    EXPECT_TRUE(outer_arc) << "zone " << o.zone;
    for (Point p : o.edge) {
      double rho = std::hypot(p.x - cx, p.y - cy);
      EXPECT_LE(rho, outer + eps) << "zone " << o.zone;
      EXPECT_GE(rho, inner - eps) << "zone " << o.zone;
      EXPECT_LE(std::fabs(p.y - cy), c.Opening + eps) << "zone " << o.zone;
      if (c.alternating) {
        EXPECT_LT((p.y - cy) * (o.zone % 2 == 1 ? 1 : -1), 0) << "zone " << o.zone;
      }
      EXPECT_NE(p.x, cx) << "zone " << o.zone << ": on the vertical diameter";
      EXPECT_TRUE(side == 0 || side * (p.x - cx) > 0) << "zone " << o.zone << ": both sides";
      side = p.x - cx;
    }
  }
  // The card holds: a bridge of at least a millimetre between any two.
  double least = closest(openings, 2 * mm);
  EXPECT_GE(least, LeastBridgeMm * mm);
  EXPECT_GE(least, DefaultBridgeMm * mm - 0.06 * mm) << "the default bridge";
}

INSTANTIATE_TEST_SUITE_P(
    Table, MaskPages,
    ::testing::Values(
        DrawingCase{"a small mirror", 60, 500, 0, 2, 5, 10, Paper::A4, 1, true},
        DrawingCase{"200 mm, 7 zones", 200, 1600, 0, 7, 0, 100.0 / 3, Paper::A4, 1, true},
        DrawingCase{"200 mm on Letter", 200, 1600, 0, 7, 0, 100.0 / 3, Paper::Letter, 1, true},
        // 203.2 mm: wider than A4 within its margins, not Letter.
        DrawingCase{"8 in, 5 zones from 0.6 in", 8, 96.5, 1, 5, 0.6, 4.0 / 3, Paper::A4, 2, true},
        DrawingCase{"8 in on Letter", 8, 96.5, 1, 5, 0.6, 4.0 / 3, Paper::Letter, 1, true},
        DrawingCase{"15 zones, openings above two zones", 150, 1200, 0, 15, 0, 25, Paper::A4, 1,
                    true},
        DrawingCase{"low openings, side by side", 150, 1200, 0, 5, 0, 1.5, Paper::A4, 1, false},
        DrawingCase{"16 in on A4", 16, 144, 1, 15, 0, 8.0 / 3, Paper::A4, 6, true},
        DrawingCase{"16 in on Letter", 16, 144, 1, 15, 0, 8.0 / 3, Paper::Letter, 6, true}));

// Side by side, neighbouring zones give up half a bridge each; a zone that
// starts at the centre or ends at the edge keeps that radius.
TEST(MaskLayout, SideBySideZonesGiveUpHalfABridgeEach) {
  MaskRequest m;
  m.Diam = 150;
  m.RoC = 1200;
  m.Zones = 3;
  m.Opening = 1.5;
  TestDescription t;
  DescribeMaskTest(m, t);
  double edge1 = ZoneEdge(0, 75, 1, 3), edge2 = ZoneEdge(0, 75, 2, 3), half = DefaultBridgeMm / 2;
  const double want[4][2] = {{}, {0, edge1 - half}, {edge1 + half, edge2 - half}, {edge2 + half, 75}};
  for (int z = 1; z <= 3; z++) {
    EXPECT_NEAR(t.Mask[z][0], want[z][0], 1e-12) << "zone " << z;
    EXPECT_NEAR(t.Mask[z][1], want[z][1], 1e-12) << "zone " << z;
  }
}

}  // namespace

#include "files/mask_svg.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/mask_design.h"

namespace {

// The drawing parsed back: the elements in document order with their
// attributes, and the text of the whole.
struct Element {
  std::string name;
  std::map<std::string, std::string> attr;
};

struct Drawing {
  bool parsed = false;
  std::string root;
  std::vector<Element> elements;
  std::string text;
};

void collect(xmlNode* node, Drawing& out) {
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) {
      Element e;
      e.name = reinterpret_cast<const char*>(n->name);
      for (xmlAttr* a = n->properties; a != nullptr; a = a->next) {
        xmlChar* v = xmlNodeGetContent(a->children);
        e.attr[reinterpret_cast<const char*>(a->name)] = reinterpret_cast<const char*>(v);
        xmlFree(v);
      }
      out.elements.push_back(e);
    } else if (n->type == XML_TEXT_NODE) {
      out.text += reinterpret_cast<const char*>(n->content);
      out.text += '\n';
    }
    collect(n->children, out);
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
  collect(root, out);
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

// The points and arc radii of a path of M, L, A and Z steps.
struct Outline {
  std::vector<std::pair<double, double>> points;
  std::vector<double> arc_radii;
  bool understood = true;
};

Outline outline(const std::string& d) {
  Outline o;
  std::istringstream in(d);
  std::string step;
  while (in >> step) {
    double x, y;
    if (step == "M" || step == "L") {
      in >> x >> y;
    } else if (step == "A") {
      double rx, ry, rotation, large, sweep;
      in >> rx >> ry >> rotation >> large >> sweep >> x >> y;
      if (rx != ry) o.understood = false;
      o.arc_radii.push_back(rx);
    } else if (step == "Z") {
      continue;
    } else {
      o.understood = false;
      break;
    }
    o.points.push_back({x, y});
  }
  return o;
}

struct DrawingCase {
  const char* what;
  double Diam, RoC;
  int Unit, Zones;
  double FirstInner, Opening;
};

class MaskDrawing : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(MaskDrawing, ParsesBackToTheMask) {
  const DrawingCase& c = GetParam();
  MaskRequest m;
  m.Diam = c.Diam;
  m.RoC = c.RoC;
  m.Unit = c.Unit;
  m.Zones = c.Zones;
  m.FirstInner = c.FirstInner;
  m.Opening = c.Opening;
  ASSERT_EQ(CheckMaskRequest(m), MaskFault::None) << c.what;
  TestDescription t;
  DescribeMaskTest(m, t);
  Drawing d = parse(MaskSvg(t, c.Opening, "the rule of the test", "2031-04-05"));
  ASSERT_TRUE(d.parsed) << c.what << ": not well-formed XML";
  ASSERT_EQ(d.root, "svg") << c.what;
  const std::string unit = c.Unit != 0 ? "in" : "mm";
  const double eps = 2e-4;  // the drawing's four decimals

  // True size: the page measures in the test's unit, one drawing unit each.
  const Element& svg = d.elements[0];
  std::istringstream box(svg.attr.at("viewBox"));
  double x0, y0, w, h;
  box >> x0 >> y0 >> w >> h;
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(y0, 0);
  const std::string width = svg.attr.at("width"), height = svg.attr.at("height");
  EXPECT_EQ(width.substr(width.size() - 2), unit) << c.what;
  EXPECT_EQ(height.substr(height.size() - 2), unit) << c.what;
  EXPECT_NEAR(std::atof(width.c_str()), w, eps) << c.what;
  EXPECT_NEAR(std::atof(height.c_str()), h, eps) << c.what;
  EXPECT_GE(w, c.Diam) << c.what;
  EXPECT_GE(h, c.Diam) << c.what;

  auto outlines = having(d, "circle", "outline");
  ASSERT_EQ(outlines.size(), 1u) << c.what;
  double cx = number(*outlines[0], "cx"), cy = number(*outlines[0], "cy");
  EXPECT_NEAR(number(*outlines[0], "r"), c.Diam / 2, eps) << c.what;
  EXPECT_GE(cx - c.Diam / 2, 0) << c.what;
  EXPECT_LE(cx + c.Diam / 2, w) << c.what;
  EXPECT_GE(cy - c.Diam / 2, 0) << c.what;

  // Two openings per zone, one each side, bounded by the zone's radii, the
  // chords at +-H and, where they reach it, the vertical diameter.
  auto openings = having(d, "path", "opening");
  ASSERT_EQ(openings.size(), 2u * c.Zones) << c.what;
  for (const Element* e : openings) {
    int z = std::atoi(e->attr.at("data-zone").c_str());
    ASSERT_TRUE(z >= 1 && z <= c.Zones) << c.what;
    double inner = t.Mask[z][0], outer = t.Mask[z][1];
    Outline o = outline(e->attr.at("d"));
    ASSERT_TRUE(o.understood) << c.what << " zone " << z;
    bool outer_arc = false;
    for (double radius : o.arc_radii) {
      EXPECT_TRUE(std::fabs(radius - inner) < eps || std::fabs(radius - outer) < eps)
          << c.what << " zone " << z << ": arc of radius " << radius;
      outer_arc = outer_arc || std::fabs(radius - outer) < eps;
    }
    EXPECT_TRUE(outer_arc) << c.what << " zone " << z;
    double side = 0;
    for (auto [x, y] : o.points) {
      double rho = std::hypot(x - cx, y - cy);
      bool on_circle = std::fabs(rho - inner) < eps || std::fabs(rho - outer) < eps;
      bool on_diameter = std::fabs(x - cx) < eps && rho > inner - eps && rho < outer + eps;
      EXPECT_TRUE(on_circle || on_diameter)
          << c.what << " zone " << z << " point " << x << "," << y;
      EXPECT_LE(std::fabs(y - cy), std::min(c.Opening, outer) + eps) << c.what << " zone " << z;
      if (std::fabs(x - cx) > eps) {
        EXPECT_TRUE(side == 0 || side * (x - cx) > 0) << c.what << " zone " << z << ": both sides";
        side = x - cx;
      }
    }
  }
  for (int z = 1; z <= c.Zones; z++) {
    std::string label = std::to_string(z) + ": ";
    EXPECT_NE(d.text.find(label), std::string::npos) << c.what << ": no label of zone " << z;
  }

  auto scale = having(d, "line", "scale");
  ASSERT_EQ(scale.size(), 1u) << c.what;
  double bar = number(*scale[0], "x2") - number(*scale[0], "x1");
  EXPECT_NEAR(bar, c.Unit != 0 ? 4 : 100, eps) << c.what;
  EXPECT_EQ(number(*scale[0], "y1"), number(*scale[0], "y2")) << c.what;
  EXPECT_LE(number(*scale[0], "x2"), w) << c.what;

  EXPECT_NE(d.text.find("the rule of the test"), std::string::npos) << c.what;
  EXPECT_NE(d.text.find("2031-04-05"), std::string::npos) << c.what;
  std::ostringstream data;
  data << "diameter " << c.Diam << " " << unit << ", radius of curvature " << c.RoC << " " << unit;
  EXPECT_NE(d.text.find(data.str()), std::string::npos) << c.what << ": " << data.str();
}

INSTANTIATE_TEST_SUITE_P(
    Table, MaskDrawing,
    ::testing::Values(DrawingCase{"7 zones, mm", 200, 1600, 0, 7, 0, 100.0 / 3},
                      DrawingCase{"5 zones from 0.6 in", 8, 96.5, 1, 5, 0.6, 4.0 / 3},
                      DrawingCase{"15 zones, openings above two zones", 150, 1200, 0, 15, 0, 25},
                      DrawingCase{"openings to the edge", 6, 48, 1, 3, 0.5, 3},
                      DrawingCase{"a small mirror", 60, 500, 0, 2, 5, 10}));

}  // namespace

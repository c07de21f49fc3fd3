// What the tester sees behind the knife: the mirror's face lit by the part
// of the source's image that passes the knife edge or a Ronchi grating,
// rendered in linear light.
//
//   ViewSettings v;                       // the knife on the axis, at station 0
//   v.station = 5.0;                      // a carriage reading, the test's unit
//   LinearImage picture = RenderView(test, v);    // empty when the test gives no optics
//
// or, for many views of one test, PrepareOptics once (optics/mirror.h) and
// RenderView(optics, v).  The picture is square, v.size pixels a side, the
// mirror's disc centred on it with a diameter of 0.9 of the side; the face
// fully lit is 1, the card and the sky 0.  The picture is as seen from
// behind the knife looking at the mirror: x to the right, y up.  The knife
// edge is vertical and enters from the left: it covers the landing points
// left of its position, so inside the centre of curvature the shadow
// comes in from the left as the knife does.
#pragma once

#include <cstdint>
#include <vector>

#include "core/image.h"
#include "optics/mirror.h"

enum class ViewKind {
  Knife,   // the knife edge at lateral position `knife`
  Ronchi,  // a grating of `lpi` lines per inch, a line's edge at `knife`
  Open,    // the knife withdrawn
};

enum class SourceShape {
  Slit,     // a slit parallel to the knife edge, `source_width` wide
  Pinhole,  // a round hole `source_width` across
};

struct ViewSettings {
  SurfaceChoice surface;            // measured (the sets averaged, or one) or ideal
  ViewKind kind = ViewKind::Knife;
  double station = 0;               // carriage reading, test's unit
  double knife = 0;                 // lateral position from the axis, test's unit
  double lpi = 100;                 // Ronchi lines per inch, bars and gaps of equal width
  SourceShape source = SourceShape::Slit;
  double source_width = 0.02;       // mm
  bool mask = false;                // the Couder mask card in front of the mirror
  int size = 512;                   // pixels a side
};

// The smallest and largest pictures.
constexpr int MinViewSize = 16;
constexpr int MaxViewSize = 8192;

// The view of a prepared test.  A mask card on a test without inner and
// outer radii draws the face uncovered; ask CheckView first.
LinearImage RenderView(const OpticalTest& t, const ViewSettings& v);

// What stands in the way of view v of a prepared test: NoMaskRadii or None.
OpticsFault CheckView(const OpticalTest& t, const ViewSettings& v);

// The view of test d: prepares its optics and renders; an empty picture,
// with *fault set when given, when the test gives no optics or view.
LinearImage RenderView(const TestDescription& d, const ViewSettings& v, OpticsFault* fault = nullptr);

// The brightness of a landing point at lateral offset x from the knife
// edge's position (mm, positive on the open side) for a source of shape and
// width w (mm): the part of the source's image on the open side.
double KnifeTransmission(SourceShape shape, double w, double x);

// Whether a Ronchi grating of `lpi` lines per inch lets through a landing
// point at lateral offset x (mm) from one of its line's edges.
bool RonchiTransmits(double lpi, double x);

// The picture's pixels as 8-bit sRGB, row by row.
std::vector<std::uint8_t> Srgb8Pixels(const LinearImage& image);

// The fixed source, exactly.  The reduction halves a fixed source's
// readings, which is right to first order in the angles; the light from a
// source fixed at the centre of curvature, reflected at a zone, crosses
// the axis where the angles of the incoming and the reflected ray about
// the normal are equal, and that null differs from twice the normal's
// shift by up to a few micrometres on a fast mirror.
#pragma once

#include "core/record.h"

// Where the normal at the surface point (h, sag) meets the axis, given that
// the light of a source on the axis at `source` crosses it at `knife` once
// reflected there; positions along the axis from the vertex, mm.  The
// normal halves the angle between the two rays.
double NormalFromFixedNull(double h, double sag, double source, double knife);

// The test `d` (a fixed source) with every reading converted to the reading
// a moving source would give, and Moving set: the source sits at the
// centre of curvature, where the central zone nulls (the central reading c
// of the least-squares fit c + a h^2 of the mean readings); a reading y
// places the knife y - c beyond it; the surface point is the desired
// conic's at the zone's effective radius (its difference from the real
// surface moves the result by far less than a nanometre).  The converted
// reading is c / 2 plus the normal's shift from the centre of curvature,
// so that it is the halved reading to first order.  A moving source's test
// is returned as it is.
TestDescription ExactFixedSourceTest(const TestDescription& d);

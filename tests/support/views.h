// Test support: a plain reader of the simulated views, as a tester reads
// them: the balance of a zone's two halves, and where it changes sign.
#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

#include "core/image.h"

// An 8-bit sRGB picture undone to linear light.
LinearImage FromSrgb8(const std::vector<std::uint8_t>& bytes, int width, int height);

// The pixels of a ring one and a half pixels wide at a zone's radius, by
// the half of the face they lie in, the mirror's disc centred on the square
// picture and 0.9 of its side across.
struct Ring {
  std::vector<std::size_t> left, right;
};
Ring RingAt(int size, double rim_mm, double radius_mm);

// The ring's right half's mean brightness less its left half's.
double Balance(const LinearImage& image, const Ring& ring);

// Where the balances, at ascending stations, change sign: the zero of the
// line fitted through the two stations either side of the change; NaN when
// they never change.
double NullOf(const std::vector<double>& stations, const std::vector<double>& balances);

// A picture in linear light: what the simulated views render and what the
// photo reader works on once a photograph is decoded.  Values are relative
// luminance, 0 black, 1 the brightest the picture can hold; a photograph's
// colour channels are summed into one.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

struct LinearImage {
  int width = 0, height = 0;
  std::vector<float> pixels;  // row by row, width * height values

  LinearImage() = default;
  LinearImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0.0f) {}
  float& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  float at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The sRGB transfer curve, both ways, on values 0..1.
inline double SrgbToLinear(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
inline double LinearToSrgb(double l) {
  return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
}

// An 8-bit sRGB value of a linear value, clamped to 0..255 and rounded.
inline std::uint8_t LinearToSrgb8(double l) {
  if (!(l > 0)) return 0;
  if (l >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(LinearToSrgb(l) * 255.0));
}

/*
 * Reads brightness off a rendered view: bytes become linear light, RingAt collects the pixel
 * indices of one zone, Balance compares its halves, and NullOf finds the station where that
 * balance crosses zero.
 */
#include "tests/support/views.h"

#include <cmath>

LinearImage FromSrgb8(const std::vector<std::uint8_t>& bytes, int width, int height) {
  float linear[256];
  for (int c = 0; c < 256; c++) linear[c] = static_cast<float>(SrgbToLinear(c / 255.0));
  LinearImage image(width, height);
  for (std::size_t k = 0; k < bytes.size() && k < image.pixels.size(); k++) image.pixels[k] = linear[bytes[k]];
  return image;
}

Ring RingAt(int size, double rim_mm, double radius_mm) {
  double disc = 0.45 * size, r = radius_mm / rim_mm * disc, c = size / 2.0;
  Ring ring;
  for (int j = 0; j < size; j++)
    for (int i = 0; i < size; i++) {
      // Coordinates are of pixel centres with y upward; pixels less than one from the vertical
      // diameter go to neither half.
      double x = i + 0.5 - c, y = c - j - 0.5;
      if (std::fabs(std::hypot(x, y) - r) > 0.75 || std::fabs(x) < 1) continue;
      (x > 0 ? ring.right : ring.left).push_back(static_cast<std::size_t>(j) * size + i);
    }
  return ring;
}

double Balance(const LinearImage& image, const Ring& ring) {
  double left = 0, right = 0;
  for (std::size_t k : ring.left) left += image.pixels[k];
  for (std::size_t k : ring.right) right += image.pixels[k];
  // Both halves need at least one pixel, or the mean divides by zero.
  return right / ring.right.size() - left / ring.left.size();
}

double NullOf(const std::vector<double>& stations, const std::vector<double>& b) {
  // The bounds keep the four-station window k - 2 to k + 1 inside the vector. Stations 0, 1, 2, 3
  // with balances -3, -1, 1, 3 fit a slope of 2 and give 6 / 4 = 1.5.
  for (std::size_t k = 2; k + 1 < b.size(); k++) {
    if ((b[k - 1] < 0) == (b[k] < 0)) continue;
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = k - 2; i <= k + 1; i++) {
      n += 1, sx += stations[i], sy += b[i], sxx += stations[i] * stations[i], sxy += stations[i] * b[i];
    }
    double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return (sx - sy / slope) / n;
  }
  return NAN;
}

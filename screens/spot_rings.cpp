#include "screens/spot_rings.h"

#include <cmath>

#include "core/record.h"
#include "core/trunc.h"
#include "platform/graphics.h"

namespace {

// The level 0..3 whose band holds value; the thresholds lie midway between
// the levels.
int dot_level(double value) {
  int kk = 0;
  if (value > 0.1665) kk = 1;
  if (value > 0.5) kk = 2;
  if (value > 0.8335) kk = 3;
  return kk;
}

constexpr int LevelColour[4] = {Black, DarkGray, LightGray, White};

}  // namespace

int ring_samples(int k) { return trunc_int(6 * pi * k); }

void ring_levels(const double* Inten, double* level) {
  for (int k = 1; k <= 100; k++) {
    double L = Inten[k] > 0.0001 ? std::log10(Inten[k]) : -4.0;
    level[k] = (L + 3.5) / 3.0;
  }
  level[100] = 2.0;
}

RingWalk::RingWalk(int k, int cx, int cy, double phistart)
    : k_(k),
      cx_(cx),
      cy_(cy),
      N_(ring_samples(k)),
      phistart_(phistart),
      dphi_(2 * pi / N_),
      C_(std::cos(dphi_)),
      S_(std::sin(dphi_)),
      x_(std::cos(phistart) * k),
      y_(std::sin(phistart) * k) {}

double RingWalk::angle() const { return phistart_ + i_ * dphi_; }

int RingWalk::library_x() {
  library_++;
  return trunc_int(std::cos(angle()) * k_);
}

int RingWalk::library_y() {
  library_++;
  return trunc_int(std::sin(angle()) * k_);
}

// While the mean of the dots placed stays below the target, dfill grows
// until a brighter dot is placed; above it, dfill shrinks.
int spot_ring(int k, double fill, int cx, int cy, double phistart) {
  RingWalk walk(k, cx, cy, phistart);
  int Nplaced = 0, iiold = 0, jjold = 0, fillN = 0;
  double dfill = fill;
  for (int i = 0; i < walk.samples(); i++) {
    RingPixel p = walk.next();
    if (p.x == iiold && p.y == jjold) continue;
    int kk;
    if (Nplaced > 0) {
      double filled = fillN / (3.0 * Nplaced);
      dfill = dfill + fill - filled;
      kk = dot_level(dfill);
      fillN += kk;
    } else {
      kk = dot_level(fill);
      fillN = kk;
    }
    putpixel(p.x, p.y, LevelColour[kk]);
    Nplaced++;
    iiold = p.x;
    jjold = p.y;
  }
  return Nplaced;
}

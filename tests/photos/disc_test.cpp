#include "photos/disc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "photos/decode.h"
#include "tests/photos/camera.h"

namespace {

struct DiscCase {
  const char* name;
  int width, height;
  double cx, cy, r;
  double card;      // 0 none, else the openings' half-height as a fraction of r
  double vignette;  // the light at the frame's corner against its centre
  double noise;     // of each pixel, linear
  bool jpeg;
  double tolerance;  // of the centre and the radius, pixels
};

// An open photograph: the face lit (dimmer towards the corners), the rim
// antialiased by 4 x 4 samples per pixel, a card if asked leaving only a
// band of height 2 * card * r across the centre open, beyond a fifth of the
// radius; the ground dark, and noise over all.
LinearImage open_photograph(const DiscCase& c) {
  LinearImage img(c.width, c.height);
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, c.noise);
  const double corner = std::hypot(c.width / 2.0, c.height / 2.0);
  for (int y = 0; y < c.height; y++)
    for (int x = 0; x < c.width; x++) {
      int lit = 0;
      for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) {
          double dx = x - 0.375 + 0.25 * i - c.cx, dy = y - 0.375 + 0.25 * j - c.cy;
          double rho = std::hypot(dx, dy);
          bool open = rho <= c.r;
          if (c.card > 0) open = open && std::fabs(dy) <= c.card * c.r && rho >= 0.2 * c.r;
          lit += open;
        }
      double d = std::hypot(x - c.width / 2.0, y - c.height / 2.0) / corner;
      double light = 0.7 * (1 - (1 - c.vignette) * d * d);
      img.at(x, y) = float(std::max(0.0, 0.01 + light * lit / 16 + noise(random)));
    }
  return img;
}

std::ostream& operator<<(std::ostream& os, const DiscCase& c) { return os << c.name; }

class FindsDisc : public ::testing::TestWithParam<DiscCase> {};

TEST_P(FindsDisc, ToAFractionOfAPixel) {
  const DiscCase& c = GetParam();
  LinearImage open = open_photograph(c);
  if (c.jpeg) {
    Photo photo;
    std::string error;
    ASSERT_TRUE(DecodePhoto(EncodeShot(open, Shot{ShotFile::Jpeg, false, 90, 1}), photo, &error)) << error;
    open = photo.image;
  }
  Disc disc;
  std::string error;
  ASSERT_TRUE(FindDisc(open, &disc, &error)) << error;
  EXPECT_NEAR(disc.cx, c.cx, c.tolerance);
  EXPECT_NEAR(disc.cy, c.cy, c.tolerance);
  EXPECT_NEAR(disc.radius, c.r, c.tolerance);
  EXPECT_GT(disc.rim_points, 24);
}

const DiscCase DiscCases[] = {
    {"centred", 400, 300, 200.3, 150.6, 120.2, 0, 1, 0, false, 0.03},
    {"off_centre_vignetted", 400, 300, 150.7, 170.2, 100.4, 0, 0.5, 0.005, false, 0.05},
    {"filling_the_frame", 320, 320, 160, 160, 155.5, 0, 0.6, 0.005, false, 0.05},
    {"cut_by_the_frame", 400, 300, 230.5, 120.5, 140.25, 0, 0.7, 0.005, false, 0.08},
    {"card", 400, 300, 198.4, 151.1, 120.7, 1.0 / 3, 0.7, 0.005, false, 0.1},
    {"narrow_card", 400, 300, 201.6, 149.3, 110.2, 0.15, 0.7, 0.005, false, 0.2},
    {"jpeg_noisy", 640, 480, 330.2, 236.7, 200.9, 0, 0.5, 0.02, true, 0.08},
    {"small", 120, 90, 61.2, 44.6, 35.3, 0, 0.8, 0.005, false, 0.06},
};

INSTANTIATE_TEST_SUITE_P(Photos, FindsDisc, ::testing::ValuesIn(DiscCases),
                         [](const ::testing::TestParamInfo<DiscCase>& info) { return std::string(info.param.name); });

// A photograph with no disc in it says so.
TEST(FindDisc, NoDiscInAPlainPicture) {
  for (float level : {0.0f, 0.5f}) {
    LinearImage flat(200, 150);
    std::fill(flat.pixels.begin(), flat.pixels.end(), level);
    Disc disc;
    std::string error;
    EXPECT_FALSE(FindDisc(flat, &disc, &error));
    EXPECT_EQ(error.rfind("no mirror found", 0), 0u) << error;
  }
  // A bright square: lit on a dark ground, but no round rim.
  LinearImage square(200, 150);
  for (int y = 30; y < 120; y++)
    for (int x = 50; x < 140; x++) square.at(x, y) = 0.8f;
  Disc disc;
  std::string error;
  EXPECT_FALSE(FindDisc(square, &disc, &error));
}

}  // namespace

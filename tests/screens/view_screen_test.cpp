// Alt+V as the user meets it: the replay tool's shots of a perfect
// paraboloid's views, the picture read back in linear light by a plain
// reader and the panel read back as text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "files/testfile.h"
#include "platform/graphics.h"
#include "screens/view_screen.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/png.h"
#include "tests/support/views.h"

namespace {

// A 200 mm f/4 paraboloid, moving source, millimetres, zones at 20, 40 and
// 80 mm whose readings are their exact nulls: 5 + h^2 / 2R.
constexpr double R = 1600, Rim = 100;
constexpr double Radius[] = {0, 20, 40, 80};
constexpr double Reading[] = {0, 5.125, 5.5, 7.0};

TestDescription Paraboloid() {
  TestDescription t;
  t.Nmask = 3;
  t.Mtype2 = 0;
  t.Unit = 0;
  t.Moving = 1;
  t.RoC = R;
  t.Diam = 2 * Rim;
  t.Def = -1;
  t.NKE = 1;
  for (int z = 1; z <= 3; z++) {
    t.Mask[z][0] = Radius[z];
    t.KEdata[z][0] = Reading[z];
  }
  return t;
}

// A shot put back on the screen, so that its text can be read.
void ShowShot(const std::string& path) {
  std::vector<int> indices = read_png_indices(path);
  ASSERT_EQ(indices.size(), static_cast<std::size_t>(ScreenW * ScreenH)) << path;
  for (int y = 0; y < ScreenH; y++)
    for (int x = 0; x < ScreenW; x++) framebuffer().px[y][x] = static_cast<std::uint8_t>(indices[y * ScreenW + x]);
}

// The picture of the shown screen, its greys undone to linear light.
LinearImage Picture() {
  std::vector<std::uint8_t> grey;
  for (int j = 0; j < ViewPictureSize; j++)
    for (int i = 0; i < ViewPictureSize; i++)
      grey.push_back(static_cast<std::uint8_t>(Palette[framebuffer().px[ViewPictureY + j][ViewPictureX + i]] & 0xFF));
  return FromSrgb8(grey, ViewPictureSize, ViewPictureSize);
}

double BalanceOfZone(int z) { return Balance(Picture(), RingAt(ViewPictureSize, Rim, Radius[z])); }

// The mean brightness of the zone's ring.
double LightOfZone(int z) {
  LinearImage picture = Picture();
  Ring ring = RingAt(ViewPictureSize, Rim, Radius[z]);
  double sum = 0;
  for (std::size_t k : ring.left) sum += picture.pixels[k];
  for (std::size_t k : ring.right) sum += picture.pixels[k];
  return sum / static_cast<double>(ring.left.size() + ring.right.size());
}

TEST(ViewScreen, ThePictureNullsEachZoneAtItsReadingAndTheKeysMoveTheKnife) {
  std::string dir = make_temp_dir();
  WriteBytes(dir + "/para.vlm", TestFileText(Paraboloid()));
  const std::string keys =
      "Space Up \"para\" Enter A-v shot null Down Down Down shot inside Up Up Up Up Up Up shot beyond "
      "Tab shot next Right Right shot knife \"g\" \"l\" \"i\" shot grating";
  ASSERT_EQ(run_replay(dir, keys), "waiting\n");

  // The screen opens at the middle zone's null: its two halves balance,
  // and 0.03 mm either side of it they darken on opposite sides (inside
  // the centre the knife's shadow comes from the left, its own side).
  ShowShot(dir + "/null.png");
  EXPECT_TRUE(shows_anywhere("Station      5.500 mm"));
  EXPECT_TRUE(shows_anywhere("Nearest null: zone 2"));
  EXPECT_TRUE(shows_anywhere("Knife edge from left"));
  EXPECT_NEAR(BalanceOfZone(2), 0, 0.01);
  ShowShot(dir + "/inside.png");
  EXPECT_TRUE(shows_anywhere("Station      5.470 mm"));
  const double inside = BalanceOfZone(2);
  ShowShot(dir + "/beyond.png");
  EXPECT_TRUE(shows_anywhere("Station      5.530 mm"));
  const double beyond = BalanceOfZone(2);
  // A point of the ring at angle t from the knife's normal lands
  // 2h/R * 0.03 mm * cos t off the axis, over a slit 0.02 mm wide: the
  // halves differ by twice that over the slit, times the mean cos t, 2/pi.
  const double swing = 2 * (2 * Radius[2] / R * 0.03) / 0.02 * 2 / M_PI;
  EXPECT_NEAR(inside, swing, 0.005) << "inside the null the left half should be the darker";
  EXPECT_NEAR(beyond, -swing, 0.005) << "beyond the null the right half should be the darker";

  // Tab: the next zone's null, where that zone balances.
  ShowShot(dir + "/next.png");
  EXPECT_TRUE(shows_anywhere("Station      7.000 mm"));
  EXPECT_TRUE(shows_anywhere("Nearest null: zone 3"));
  EXPECT_NEAR(BalanceOfZone(3), 0, 0.01);

  // At its null the zone sends all its light to the axis: half passes the
  // knife there, none once the knife is half the slit's width (0.01 mm)
  // to the right.
  EXPECT_NEAR(LightOfZone(3), 0.5, 0.02);
  ShowShot(dir + "/knife.png");
  EXPECT_TRUE(shows_anywhere("Knife        0.010 mm"));
  EXPECT_LT(LightOfZone(3), 0.02);

  ShowShot(dir + "/grating.png");
  EXPECT_TRUE(shows_anywhere("Ronchi, 120 lines/in"));
  EXPECT_TRUE(shows_anywhere("Desired conic"));
}

}  // namespace

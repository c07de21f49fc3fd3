#include "photos/decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/photos/camera.h"
#include "tests/support/names.h"

namespace {

// A picture whose every pixel differs and which no turn or mirror maps
// onto itself: a ramp across, a steeper one down, and a bright corner.
LinearImage asymmetric(int w, int h) {
  LinearImage img(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) img.at(x, y) = float(0.05 + 0.4 * x / w + 0.3 * y / h);
  for (int y = 0; y < 4; y++)
    for (int x = 4; x < 8; x++) img.at(x, y) = 0.95f;
  return img;
}

std::string kind_name(ShotFile k) { return k == ShotFile::Png ? "png" : k == ShotFile::Png16 ? "png16" : "jpeg"; }

struct DecodeCase {
  ShotFile kind;
  bool colour;
  int orientation;
  double tolerance;  // of each pixel's linear value
};

std::ostream& operator<<(std::ostream& os, const DecodeCase& c) {
  return os << kind_name(c.kind) << (c.colour ? " colour" : " grey") << " orientation " << c.orientation;
}

class Decodes : public ::testing::TestWithParam<DecodeCase> {};

// What a camera wrote comes back as it is shown, in linear light: the
// sRGB curve undone, a colour pixel the sum of its channels.
TEST_P(Decodes, AsShownInLinearLight) {
  const DecodeCase& c = GetParam();
  LinearImage shown = asymmetric(48, 32);
  Shot shot;
  shot.kind = c.kind;
  shot.colour = c.colour;
  shot.orientation = c.orientation;
  shot.quality = 100;
  Photo photo;
  std::string error;
  ASSERT_TRUE(DecodePhoto(EncodeShot(shown, shot), photo, &error)) << error;
  ASSERT_EQ(photo.width, 48);
  ASSERT_EQ(photo.height, 32);
  EXPECT_EQ(photo.orientation, c.orientation);
  EXPECT_EQ(photo.colour, c.colour);
  double worst = 0;
  int wx = 0, wy = 0;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 48; x++) {
      double d = std::fabs(photo.image.at(x, y) - shown.at(x, y));
      if (d > worst) worst = d, wx = x, wy = y;
    }
  EXPECT_LE(worst, c.tolerance) << "at (" << wx << ", " << wy << "): expected " << shown.at(wx, wy) << ", got "
                                << photo.image.at(wx, wy);
}

// 8-bit values are exact to their rounding (half a step of 8-bit sRGB is
// 0.0036 in linear light at the brightest of the ramp); a colour pixel's
// three roundings add up; a JPEG's blocks smooth the bright block's edges,
// its colour halved in resolution more.
const DecodeCase DecodeCases[] = {
    {ShotFile::Png, false, 1, 0.004},  {ShotFile::Png, true, 1, 0.008},    {ShotFile::Png16, false, 1, 2e-5},
    {ShotFile::Png16, true, 6, 5e-5},  {ShotFile::Png, false, 3, 0.004},   {ShotFile::Png, true, 8, 0.008},
    {ShotFile::Jpeg, false, 1, 0.05},  {ShotFile::Jpeg, true, 1, 0.15},     {ShotFile::Jpeg, false, 6, 0.05},
    {ShotFile::Jpeg, true, 5, 0.15},    {ShotFile::Jpeg, false, 7, 0.05},   {ShotFile::Jpeg, false, 2, 0.05},
    {ShotFile::Jpeg, false, 4, 0.05},  {ShotFile::Jpeg, false, 8, 0.05},   {ShotFile::Jpeg, false, 3, 0.05},
};

INSTANTIATE_TEST_SUITE_P(Photos, Decodes, ::testing::ValuesIn(DecodeCases),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) {
                           std::ostringstream os;
                           os << info.param;
                           return test_name(os.str());
                         });

// Each orientation by what a viewer shows of the stored pixels 1 2 3 over
// 4 5 6, written out by hand.
struct TurnCase {
  int orientation;
  int width, height;
  std::vector<int> shown;  // the stored pixels' numbers, row by row
};

class Turns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turns, AsAViewerShowsThem) {
  const TurnCase& c = GetParam();
  LinearImage stored(3, 2);
  for (int i = 0; i < 6; i++) stored.pixels[i] = float(i + 1) / 10;
  for (ShotFile kind : {ShotFile::Png, ShotFile::Jpeg}) {
    SCOPED_TRACE(kind_name(kind));
    Photo photo;
    std::string error;
    ASSERT_TRUE(DecodePhoto(EncodeStored(stored, Shot{kind, false, 100, c.orientation}), photo, &error)) << error;
    ASSERT_EQ(photo.width, c.width);
    ASSERT_EQ(photo.height, c.height);
    for (int i = 0; i < 6; i++) {
      int x = i % c.width, y = i / c.width;
      EXPECT_NEAR(photo.image.at(x, y), c.shown[i] / 10.0, 0.02) << "shown pixel (" << x << ", " << y << ")";
    }
  }
}

const TurnCase TurnCases[] = {
    {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}}, {3, 3, 2, {6, 5, 4, 3, 2, 1}},
    {4, 3, 2, {4, 5, 6, 1, 2, 3}}, {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {4, 1, 5, 2, 6, 3}},
    {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {3, 6, 2, 5, 1, 4}},
};

INSTANTIATE_TEST_SUITE_P(Exif, Turns, ::testing::ValuesIn(TurnCases),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                           return "orientation_" + std::to_string(info.param.orientation);
                         });

}  // namespace

namespace {

std::string sample(ShotFile kind, bool colour = false) {
  return EncodeShot(asymmetric(40, 30), Shot{kind, colour, 90, 1});
}

struct BadCase {
  const char* name;
  std::string bytes;
  PhotoRequest request;
  const char* message;  // what the error begins with
};

class RefusesBadBytes : public ::testing::TestWithParam<BadCase> {};

// A file that is no picture, a damaged one or one of another size is
// refused with what is wrong, never measured.
TEST_P(RefusesBadBytes, SayingWhatIsWrong) {
  const BadCase& c = GetParam();
  Photo photo;
  std::string error;
  EXPECT_FALSE(DecodePhoto(c.bytes, photo, &error, c.request));
  EXPECT_EQ(error.rfind(c.message, 0), 0u) << "error: " << error;
}

PhotoRequest of_size(int w, int h) { return PhotoRequest{w, h, PixelBox{0, 0, w, h}}; }

const BadCase BadCases[] = {
    {"empty", "", {}, "not a PNG or JPEG image"},
    {"text", "file,position\nopen.jpg,open\n", {}, "not a PNG or JPEG image"},
    {"png_cut_short", sample(ShotFile::Png).substr(0, 120), {}, "damaged PNG: "},
    {"png_signature_only", sample(ShotFile::Png).substr(0, 8), {}, "damaged PNG: "},
    {"jpeg_cut_short", sample(ShotFile::Jpeg).substr(0, 400), {}, "damaged JPEG: "},
    {"jpeg_header_only", sample(ShotFile::Jpeg).substr(0, 20), {}, "damaged JPEG: "},
    {"png_other_size", sample(ShotFile::Png), of_size(30, 40), "40 x 30 pixels, not 30 x 40 pixels"},
    {"jpeg_other_size", sample(ShotFile::Jpeg, true), of_size(41, 30), "40 x 30 pixels, not 41 x 30 pixels"},
};

INSTANTIATE_TEST_SUITE_P(Photos, RefusesBadBytes, ::testing::ValuesIn(BadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Of a picture of the size asked for, only the box is converted, each
// pixel where it is in the whole picture.
TEST(DecodePhoto, OnlyTheBoxAskedFor) {
  LinearImage shown = asymmetric(40, 30);
  for (int orientation : {1, 6}) {
    Photo photo;
    std::string error;
    PhotoRequest request{40, 30, PixelBox{5, 7, 25, 30}};
    ASSERT_TRUE(DecodePhoto(EncodeShot(shown, Shot{ShotFile::Png, false, 90, orientation}), photo, &error, request))
        << error;
    ASSERT_EQ(photo.image.width, 20);
    ASSERT_EQ(photo.image.height, 23);
    EXPECT_NEAR(photo.image.at(0, 0), shown.at(5, 7), 0.003);
    EXPECT_NEAR(photo.image.at(19, 22), shown.at(24, 29), 0.003);
  }
}

// A JPEG's box is decoded from the rows and columns it needs alone, and
// gives exactly the pixels of the whole picture decoded: grey and colour
// (4:2:0, whose colour is sampled in blocks of two rows), turned by EXIF,
// the box at odd places, across the whole picture, or one pixel.
TEST(DecodePhoto, AJpegsBoxIsThePictureDecodedWhole) {
  const LinearImage shown = asymmetric(203, 157);
  const PixelBox boxes[] = {{17, 23, 151, 140}, {0, 0, 203, 157}, {1, 1, 202, 156}, {99, 77, 100, 78}, {0, 150, 203, 157}};
  for (bool colour : {false, true})
    for (int orientation : {1, 3, 6, 8}) {
      const std::string bytes = EncodeShot(shown, Shot{ShotFile::Jpeg, colour, 90, orientation});
      Photo whole, part;
      std::string error;
      ASSERT_TRUE(DecodePhoto(bytes, whole, &error)) << error;
      for (const PixelBox& box : boxes) {
        ASSERT_TRUE(DecodePhoto(bytes, part, &error, PhotoRequest{203, 157, box})) << error;
        ASSERT_EQ(part.image.width, box.width());
        ASSERT_EQ(part.image.height, box.height());
        int differ = 0;
        for (int y = 0; y < box.height(); y++)
          for (int x = 0; x < box.width(); x++) differ += part.image.at(x, y) != whole.image.at(box.x0 + x, box.y0 + y);
        EXPECT_EQ(differ, 0) << (colour ? "colour" : "grey") << ", orientation " << orientation << ", box " << box.x0
                             << "," << box.y0 << " - " << box.x1 << "," << box.y1;
      }
    }
}

// A damaged JPEG is refused however little of it is asked for.
TEST(DecodePhoto, AJpegCutShortIsRefusedForABoxToo) {
  const std::string bytes = EncodeShot(asymmetric(203, 157), Shot{ShotFile::Jpeg, true, 90, 1});
  Photo part;
  std::string error;
  EXPECT_FALSE(DecodePhoto(bytes.substr(0, bytes.size() / 2), part, &error, PhotoRequest{203, 157, {10, 120, 190, 150}}));
  EXPECT_EQ(error.rfind("damaged JPEG: ", 0), 0u) << error;
}

// The orientation of damaged or unusual EXIF blocks: never read out of
// bounds, and 1 (as stored) for anything but a well-formed tag.
struct TiffCase {
  const char* name;
  std::vector<unsigned char> bytes;
  int orientation;
};

class ReadsTiff : public ::testing::TestWithParam<TiffCase> {};

TEST_P(ReadsTiff, Orientation) {
  const TiffCase& c = GetParam();
  EXPECT_EQ(TiffOrientation(c.bytes.data(), c.bytes.size()), c.orientation);
}

const TiffCase TiffCases[] = {
    {"little_endian", {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0}, 6},
    {"big_endian", {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 1, 0x12, 0, 3, 0, 0, 0, 1, 0, 8, 0, 0}, 8},
    {"second_entry",
     {'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0, 0x10, 1, 2, 0, 4, 0, 0, 0, 'a', 'b', 'c', 0, 0x12, 1, 3, 0, 1, 0, 0, 0, 3, 0, 0, 0},
     3},
    {"cut_in_the_entry", {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 3, 0, 1, 0}, 1},
    {"directory_beyond_the_end", {'I', 'I', 42, 0, 0xF0, 0xFF, 0xFF, 0xFF, 1, 0}, 1},
    {"many_entries_claimed", {'I', 'I', 42, 0, 8, 0, 0, 0, 0xFF, 0xFF, 0, 0}, 1},
    {"value_out_of_range", {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 3, 0, 1, 0, 0, 0, 9, 0, 0, 0}, 1},
    {"wrong_type", {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 4, 0, 1, 0, 0, 0, 6, 0, 0, 0}, 1},
    {"no_magic", {'I', 'I', 43, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0}, 1},
    {"empty", {}, 1},
};

INSTANTIATE_TEST_SUITE_P(Exif, ReadsTiff, ::testing::ValuesIn(TiffCases),
                         [](const ::testing::TestParamInfo<TiffCase>& info) { return std::string(info.param.name); });

// A JPEG's APP1 segment that is no EXIF (XMP) is passed over; a segment
// whose length runs past the file ends the search.
TEST(JpegOrientation, FromTheFirstExifSegment) {
  std::string jpeg = sample(ShotFile::Jpeg);
  std::string tagged = EncodeStored(asymmetric(40, 30), Shot{ShotFile::Jpeg, false, 90, 6});
  std::string xmp_body = "http://ns.adobe.com/xap/1.0/";
  xmp_body += '\0';
  std::string xmp = std::string("\xFF\xE1", 2) + char(0) + char(xmp_body.size() + 2) + xmp_body;
  std::string both = tagged;
  both.insert(2, xmp);
  auto orientation = [](const std::string& b) {
    return JpegOrientation(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
  };
  EXPECT_EQ(orientation(jpeg), 1);
  EXPECT_EQ(orientation(tagged), 6);
  EXPECT_EQ(orientation(both), 6);
  std::string runs_past = jpeg.substr(0, 2) + std::string("\xFF\xE1\xFF\xFF", 4) + "Exif";
  EXPECT_EQ(orientation(runs_past), 1);
}

}  // namespace

// The null reader: the knife readings of a test's zones from photographs
// taken behind the knife at a series of stations.
//
//   NullReader reader;
//   if (!reader.Begin(test, open, &error)) ...     // the disc, the zones, the card
//   PixelBox box = reader.Box();                   // all it needs of each photograph
//   std::vector<StationSums> sums;                 // per station, from its box,
//   sums.push_back(reader.Reduce(station_box));    //   in any order, on any thread
//   SeriesReading r = reader.Finish(sums, positions, resolution);
//
// or, with every photograph decoded whole, the one call ReadSeries below.
//
// Every photograph is divided by the open one pixel by pixel, which takes out
// vignetting and uneven light; the left-right balance of the light is then
// measured against the same level's mean, so that the exposure of a station
// cancels too.  Maskless, the balance is the cosine term of the light round
// each ring one pixel wide, and a zone's reading is a low-order fit of the
// rings' nulls against radius, evaluated at the zone's effective radius.
// Through a mask card, it is the light of each zone's left opening against
// its right one.  Either way a null is a line fitted through the stations
// around the balance's change of sign, as many as lie on it.
#pragma once

#include <string>
#include <vector>

#include "core/image.h"
#include "core/record.h"
#include "photos/disc.h"
#include "photos/pixels.h"

// What became of a zone.
enum class ZoneStatus {
  Read,           // reading and sigma hold
  IllDetermined,  // a reading, but too uncertain to trust (sigma above the eye's scatter)
  BelowStations,  // the null lies below the lowest station
  AboveStations,  // the null lies above the highest station
  NotFound,       // the balance never settles into a change of sign
};

// The sigma beyond which a reading does no better than the eye, mm.
constexpr double IllDeterminedSigmaMm = 0.025;

struct ZoneReading {
  int zone = 0;
  double radius = 0;   // effective radius, test's unit
  double reading = 0;  // the null, test's unit
  double sigma = 0;    // its standard error, test's unit
  int stations = 0;    // stations that took part
  ZoneStatus status = ZoneStatus::NotFound;
  // For the diagnostics: the zone's balance at each station (position, left
  // against right; maskless, of the ring nearest the zone's radius), and
  // the line fitted through it, balance = line_slope (z - line_null).
  std::vector<std::pair<double, double>> balance;
  double line_null = 0, line_slope = 0;
};

struct SeriesReading {
  Disc disc;
  bool card = false;          // read through a mask card's openings
  double knife_angle = 0;     // the direction across the knife edge in the photographs, degrees
  std::vector<ZoneReading> zones;  // 1..Nmask in order
};

// The light of one station's photograph, reduced to what the fits need.
struct StationSums {
  std::vector<double> rings;     // per ring: sums of q times each term of the light round it, and of q^2
  std::vector<double> openings;  // per opening: sum of light, of squared neighbour differences, their count
};

// A sentence about a zone that was not read, or read poorly, for the
// messages: "its null lies below the lowest station (12.30)".
std::string ZoneStatusText(const ZoneReading& z, const std::vector<double>& positions);

class NullReader {
 public:
  // Finds the disc in the open photograph (the whole picture), the zones of
  // the test on it and, when the face is mostly dark, the card's openings.
  // False with `error` when the test's mirror or mask fails its check, no
  // disc is found, or a card's openings cannot be read.
  bool Begin(const TestDescription& test, const LinearImage& open, std::string* error);

  // The part of every photograph the reader uses.
  PixelBox Box() const { return box_; }

  // The sums of one station's photograph: `image` is its Box().
  StationSums Reduce(const LinearImage& image) const;

  // The zones' readings from each station's sums at its position (test's
  // unit), the positions written to `resolution`.
  SeriesReading Finish(const std::vector<StationSums>& sums, const std::vector<double>& positions,
                       double resolution) const;

  const Disc& disc() const { return disc_; }
  bool card() const { return card_; }

 private:
  struct Ring {
    double radius = 0;        // mean pixel radius, pixels
    double n = 0;             // pixels
    double design[36] = {};   // sums of the products of the light's terms over the pixels
  };
  // An opening's pixels count as much of each as the opening covers (the
  // open light against the fully lit level of the opening), and each
  // station's light is taken against the open light pixel by pixel.
  struct Opening {
    double coverage = 0;        // the pixels counted
    double outline = 0;         // of them, those not fully lit
    double weight_square = 0;   // the sum of the squares of their weights (coverage / open light)
    double open_light = 0;      // the sum of the open light
  };

  // face_level: the light of the open face's lit pixels (a high percentile).
  void prepare_rings(double face_level);
  bool prepare_openings(double face_level, std::string* error);
  SeriesReading finish_rings(const std::vector<StationSums>& sums, const std::vector<double>& z, double sigma_z) const;
  SeriesReading finish_openings(const std::vector<StationSums>& sums, const std::vector<double>& z,
                                double sigma_z) const;

  TestDescription test_;
  Disc disc_;
  PixelBox box_;
  LinearImage open_;            // the open photograph's box
  LinearImage inverse_;         // 1 / open light of the pixels the rings use; a card's, coverage / open light; else 0
  std::vector<unsigned char> opening_of_;  // per box pixel: 0, or 1 + the opening's index (| 0x80 fully lit)
  std::vector<Ring> rings_;
  std::vector<Opening> openings_;  // 2 per zone: zone z's left at 2(z-1), right at 2(z-1)+1
  double unit_per_pixel_ = 0;   // test's unit
  double mm_per_unit_ = 1;
  double knife_angle_ = 0;      // radians, of the card's openings
  bool card_ = false;
};

// A series decoded into linear light, as the reader takes it whole: the open
// photograph and one per station, all of one size, shown the right way up.
struct DecodedSeries {
  LinearImage open;
  std::vector<LinearImage> photos;   // one per station
  std::vector<double> positions;     // of each photograph, the test's unit
  std::vector<std::string> names;    // of each photograph, for the messages (may be empty)
  double resolution = 0;             // the finest step the positions are written to
};

// What the reader made of a series.  `error` is empty when every zone was
// read; otherwise it names what is wrong (a photograph of another size, no
// disc, the test's mask, the first zone whose null the stations miss), and
// `reading` holds as much as was read (its zones, when it got so far).
struct SeriesResult {
  SeriesReading reading;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Reads a decoded series against test `test` (its mirror, source, unit and
// zones): the one entry point of the command line and the web edition, which
// decodes the photographs with the browser and hands the linear pixels over.
// No I/O, no drawing; the same numbers as the NullReader steps above.
SeriesResult ReadSeries(const TestDescription& test, const DecodedSeries& series);

// The sentence of the first zone the reader could not read ("zone 3: its
// null lies below the lowest station (12.30)"), or "" when all were read.
// Ill-determined readings are read: they are for the table to flag.
std::string SeriesProblem(const SeriesReading& r, const std::vector<double>& positions);

// The readings as set `set` of d: one of its sets, or the one after them
// (the caller has checked 1 <= set <= d.NKE + 1).
void PutReadings(const SeriesReading& r, int set, TestDescription& d);

// The simulated views of the test in hand: what the knife edge or a Ronchi
// grating shows at a station, for the measured surface or the desired
// conic, drawn in greys beside the station, the knife and the zones' nulls.
#pragma once

#include "core/record.h"

// Gratings as they are sold, in lines per inch.
constexpr int RonchiRulings[] = {50, 60, 80, 100, 120, 133, 150, 200};
constexpr int RonchiRulingCount = static_cast<int>(sizeof RonchiRulings / sizeof RonchiRulings[0]);

// What the screen keeps between keys and visits.  Lengths in the test's unit.
struct ViewScreenState {
  bool placed = false;   // station and steps set from a test
  bool ideal = false;    // the desired conic, else the measured surface
  bool grating = false;  // a Ronchi grating, else the knife edge
  bool card = false;     // the Couder mask card in front of the mirror
  int ruling = 3;        // index into RonchiRulings
  double station = 0;
  double knife = 0;
  double step = 0;        // of the station, Up and Down
  double knife_step = 0;  // of the knife, Left and Right
  int note = 0;           // a ViewNote shown under the panel until the next key
};

// What the screen does with a key.
enum class ViewAction {
  StationUp,     // away from the mirror by a step
  StationDown,
  KnifeRight,    // the knife (or the grating) a knife step to the right
  KnifeLeft,
  Coarser,       // the station's step ten times larger
  Finer,
  NextNull,      // the station to the next zone's null
  Grating,       // knife edge or grating
  Ruling,        // the next grating in RonchiRulings
  Surface,       // measured or desired
  Card,          // the mask card on or off
};

// Sets the station to the middle zone's null and the steps to the test's
// unit the first time, or when the test changed its unit.
void PlaceViewScreen(const TestDescription& d, ViewScreenState& s);

// Applies an action; the null it steps to comes from the test's optics.
void ApplyViewAction(const TestDescription& d, ViewScreenState& s, ViewAction a);

// Draws the whole screen for test t (title, picture, panel and key lines).
void DrawViewScreen(const TestRecord& t, const ViewScreenState& s);

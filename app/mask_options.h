// The options of the mask designer, as `velmar mask` takes them from its
// command line and the web page from its form: read, checked, and turned
// into the drawing and the new test.  Messages name the option at fault
// ("--zones must be a whole number from 2 to 15").  Lengths and the conic
// constant are decimal numbers within what the setup panel and the test
// file hold (app/option_values.h).
#pragma once

#include <optional>
#include <string>

#include <vector>

#include "analysis/mask_design.h"
#include "core/record.h"
#include "files/mask_svg.h"

// What the options ask for.
struct MaskOptions {
  MaskRequest m;
  bool zones_given = false;
  std::string svg;          // the drawing's file, or empty
  char test[NameLen] = {};  // the new test's file name, or empty
  Paper paper = Paper::A4;  // the sheets it prints on
};

// The options as typed, each empty when not given.
struct MaskFields {
  std::optional<std::string> diameter, roc, unit, zones, conic, first_inner, opening, svg, test,
      paper;
};

// Reads the typed options.  The zone count and the openings' height take
// their defaults when not given.  An empty message when they are all well
// formed; else what is wrong.
std::string ReadMaskOptions(const MaskFields& typed, MaskOptions& r);

// What is wrong with the mask the well-formed options ask for, or empty.
std::string MaskProblem(const MaskOptions& r);

// How the zone count was chosen, for the table and the drawing.
std::string ZoneRule(const MaskOptions& r);

// The drawing of the mask of d, described from r, dated today: its pages.
std::vector<std::string> MaskDrawing(const MaskOptions& r, const TestDescription& d);

// The file of page k (0-based) of `pages` drawn for `svg`: svg itself for
// one page, else FILE-1.svg, FILE-2.svg, ... for svg FILE.svg (FILE-1 ...
// for a name without that ending).
std::string PageFileName(const std::string& svg, int k, int pages);

// The outcome of making the new test.
enum class NewMaskTest {
  Made,        // its text passes the check (and, written, is in the folder)
  Exists,      // a file of that name is there; it was not touched
  Failed,      // it could not be written
  Unreadable,  // its text does not read back whole
  TooNarrow,   // what its text reads back as fails the mask check
};

// Checks the text of a new test: read as the program will read its file, it
// passes the mask check (Made).
NewMaskTest CheckMaskTest(const std::string& text);

// Writes the new test r.test of d, once its text passes CheckMaskTest, in
// the current folder where no file of its name is.
NewMaskTest WriteMaskTest(const MaskOptions& r, const TestDescription& d);

// What a failed outcome says.
std::string NewMaskTestMessage(NewMaskTest result, const char* name);

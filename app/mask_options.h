// The options of the mask designer, as `velmar mask` takes them from its
// command line and the web page from its form: read, checked, and turned
// into the drawing and the new test.  Messages name the option at fault
// ("--zones must be a whole number from 2 to 15").
#pragma once

#include <string>

#include "analysis/mask_design.h"
#include "core/record.h"

// What the options ask for.
struct MaskOptions {
  MaskRequest m;
  bool help = false;
  bool zones_given = false;
  std::string svg;          // the drawing's file, or empty
  char test[NameLen] = {};  // the new test's file name, or empty
};

// Reads the options (argv[0] is the subcommand's name): --name value or
// --name=value, each at most once.  The zone count and the openings' height
// take their defaults when not given.  An empty message when they are all
// well formed, or -h/--help was met; else what is wrong.
std::string ReadMaskOptions(int argc, char** argv, MaskOptions& r);

// What is wrong with the mask the well-formed options ask for, or empty.
std::string MaskProblem(const MaskOptions& r);

// How the zone count was chosen, for the table and the drawing.
std::string ZoneRule(const MaskOptions& r);

// The drawing of the mask of d, described from r, dated today.
std::string MaskDrawing(const MaskOptions& r, const TestDescription& d);

// The outcome of writing the new test.
enum class NewMaskTest {
  Written,
  Exists,      // a file of that name is there; it was not touched
  Failed,      // it could not be written
  Unreadable,  // it could not be read back whole; it was removed
  TooNarrow,   // what was read back fails the mask check; it was removed
};

// Writes the new test r.test of d in the current folder where no file of
// its name is, then checks it (ReadBackMaskTest).
NewMaskTest WriteMaskTest(const MaskOptions& r, const TestDescription& d);

// Reads the new test `name` back as the program will and runs the mask
// check on what it read; a file that fails is removed.
NewMaskTest ReadBackMaskTest(const char* name);

// What a failed outcome says.
std::string NewMaskTestMessage(NewMaskTest result, const char* name);

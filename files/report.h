// The printed report (F8): a text file beside the test file.
#pragma once

#include <string>

#include "core/record.h"

// The report's name: the test file's name Fname with its last three
// characters (the extension) replaced by "res".  False when the name is too
// short to have them, as before any test was loaded.
bool ReportName(const char* Fname, char (&FnameEX)[NameLen]);

// Writes the report of the test d, named Fname, reduced into r at the
// best-fit reference radius, to `path` whole (an output of its kind, files/output.h):
// a failed or killed write leaves the previous report as it was.  `path`
// must be a regular file, a symlink to one in the same folder, or not
// exist; where it is not, r is not reduced.  False when the report could
// not be written whole.
bool WriteReport(const TestDescription& d, Reduction& r, const char* Fname, const char* path);

// The text of the report of a test already reduced into r at its best focus
// without an obstruction (ReduceTest at the default FocusChoice; d with its
// effective radii), `vol` its glass remaining: the bytes WriteReport
// writes, without reducing again; empty when it could not be made.
std::string ReducedReportText(const TestDescription& d, const Reduction& r, const char* Fname, double vol);

// F8: the report of d beside its file s.Fname; a failure is shown until a
// key.
void PrintRes(const TestDescription& d, Reduction& r, ScreenState& s);

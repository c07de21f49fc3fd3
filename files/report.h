// The printed report (F8): a text file beside the test file.
#pragma once

#include <string>

#include "core/record.h"

// The report's name: the test file's name Fname with its last three
// characters (the extension) replaced by "res".  False when the name is too
// short to have them, as before any test was loaded.
bool ReportName(const char* Fname, char (&FnameEX)[NameLen]);

// The text of the report of the test d, named Fname, reduced into r at the
// best-fit reference radius; empty when it could not be made.
std::string ReportText(const TestDescription& d, Reduction& r, const char* Fname);

// Writes that report to `path` whole (an output of its kind, files/output.h):
// a failed or killed write leaves the previous report as it was.  `path`
// must be a regular file, a symlink to one in the same folder, or not
// exist.  False, errno set, when the report could not be written whole.
bool WriteReport(const TestDescription& d, Reduction& r, const char* Fname, const char* path);

// F8: the report beside the test file; a failure is shown until a key.
void PrintRes(const TestDescription& d, Reduction& r, const char* Fname);

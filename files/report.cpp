#include "files/report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "analysis/diffraction.h"
#include "analysis/mask.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "files/output.h"
#include "platform/window.h"
#include "ui/box.h"
#include "ui/input.h"

namespace {

// Shown until a key is pressed; the screen F8 was pressed on then comes back.
void ReportFailed(Navigation& nav) {
  PressAnyKey(nav, ErrorStyle, " Error: The report file could not be written. Press any key ", mesloc);
}

int Sets(const TestDescription& d) { return std::clamp(d.NKE, 1, 4); }

void WriteSetup(std::FILE* prn, const TestDescription& d, const char* Fname) {
  std::fprintf(prn, "Filename = %s\n\n", Fname);
  std::fprintf(prn, "There are %2d zones\n", d.Nmask);
  std::fprintf(prn, "The units are %s\n", d.Unit != 0 ? "inches" : "millimeters");
  std::fprintf(prn, "The light source is %s\n", d.Moving != 0 ? "moving" : "fixed");
  std::fprintf(prn, "The mirror radius of curvature = %-8.3lf\n", d.RoC);
  std::fprintf(prn, "The mirror diameter = %-8.3lf\n", d.Diam);
  std::fprintf(prn, "The desired conic deformation constant = %-8.3lf\n\n", d.Def);
}

void WriteMeasurements(std::FILE* prn, const TestDescription& d, const Reduction& r) {
  static const char* const heading[5] = {
      "", "  Y\n", " Y1       Y2       Yave\n", " Y1       Y2       Y3       Yave\n",
      " Y1       Y2       Y3       Y4      Yave\n"};
  std::fprintf(prn, "Measurement Data:\n\n");
  std::fprintf(prn, "Zone    Xeff    %s", heading[Sets(d)]);
  std::fprintf(prn, "\n");
  for (int i = 1; i <= ZoneCount(d); i++) {
    std::fprintf(prn, "  %d %8.3lf ", i, d.Mask[i][2]);
    for (int k = 0; k < Sets(d); k++) std::fprintf(prn, "%8.3lf ", d.KEdata[i][k]);
    if (Sets(d) > 1) std::fprintf(prn, "%8.3lf", r.KE[i]);
    std::fprintf(prn, "\n");
  }
}

void WriteResults(std::FILE* prn, const Reduction& r, double vol) {
  double WRMS1 = r.WRMS > 0.001 ? 1 / r.WRMS : 1000;
  std::fprintf(prn, "\nMirror Analysis:\n\n");
  std::fprintf(prn, "Weighted RMS error = 1/%-8.3lf\n", WRMS1);
  std::fprintf(prn, "Strehl ratio = %-8.3lf\n", r.Strehl);
  std::fprintf(prn, "Encircled energy ratio = %-8.3lf\n", r.EER);
  std::fprintf(prn, "Peak to valley wavefront error = 1/%-8.3lf\n", r.WaveRating / 2);
  std::fprintf(prn, "Volume of glass remaining = %-8.3lf mm^3\n", vol);
  std::fprintf(prn, "Maximum transverse error = %-8.3lf\n", r.TEmax);
}

// The surface error in micrometres at every 5 % of the radius.
void WriteProfile(std::FILE* prn, const Reduction& r) {
  std::fprintf(prn, "\nSurface Error Profile:\n\n");
  std::fprintf(prn, "  Zone       Height\n");
  std::fprintf(prn, "Radius(%%)   Error(um)\n\n");
  for (int i = 5; i <= Npoint; i += 5) std::fprintf(prn, "   %3d    %8.3lf \n", i, r.dz[i] * 1000);
}

}  // namespace

bool ReportName(const char* Fname, char (&FnameEX)[NameLen]) {
  std::size_t len = strnlen(Fname, NameLen - 1);
  if (len < 3) return false;
  std::memcpy(FnameEX, Fname, len);
  FnameEX[len] = 0;
  FnameEX[len - 3] = 'r';
  FnameEX[len - 2] = 'e';
  FnameEX[len - 1] = 's';
  return true;
}

std::string ReducedReportText(const TestDescription& d, const Reduction& r, const char* Fname, double vol) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* prn = open_memstream(&buf, &len);
  if (prn == nullptr) return "";
  WriteSetup(prn, d, Fname);
  WriteMeasurements(prn, d, r);
  WriteResults(prn, r, vol);
  WriteProfile(prn, r);
  bool ok = !std::ferror(prn);
  ok = std::fclose(prn) == 0 && ok;
  std::string text = ok && buf != nullptr ? std::string(buf, len) : "";
  std::free(buf);
  return text;
}

namespace {

// The text of the report of `test`, reduced into r at the best-fit
// reference radius; empty when it could not be made.
std::string ReportText(const TestDescription& test, Reduction& r, const char* Fname) {
  TestDescription d = test;
  Effective(d);
  AverageReadings(d, r);
  double R = Calc_surface(d, r);
  double D = LengthMm(d, d.Diam);
  double R0 = MinError1(d, r, R);
  double vol = Volume(d, r, R0);
  Calc_WRMS(d, r, R0);
  StrehlEER(r, D, 0.0);
  return ReducedReportText(d, r, Fname, vol);
}

}  // namespace

// The test is reduced only once nothing that stands at `path` refuses the
// report, as F8 always did: a report that cannot be begun leaves the
// screen's reduction in place.
bool WriteReport(const TestDescription& d, Reduction& r, const char* Fname, const char* path) {
  if (!OutputRefusal(path, OutputKind::Report).empty()) return false;
  std::string text = ReportText(d, r, Fname);
  return !text.empty() && WriteOutput(path, text, OutputKind::Report).empty();
}

// The report is always made at the best-fit reference radius, whatever
// offset the screen F8 was pressed on shows.  The screen is not changed by
// a report written: the window says so beside it.
void PrintRes(const TestDescription& d, Reduction& r, ScreenState& s) {
  char FnameEX[NameLen];
  if (!ReportName(s.Fname, FnameEX) || !WriteReport(d, r, s.Fname, FnameEX)) {
    ReportFailed(s.nav);
    return;
  }
  post_notice(std::string("report written: ") + FnameEX);
}

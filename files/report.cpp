#include "files/report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/diffraction.h"
#include "analysis/mask.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"
#include "files/output.h"
#include "platform/window.h"
#include "ui/box.h"

namespace {

// Shown until a key is pressed; the screen F8 was pressed on then comes back.
void ReportFailed() {
  PressAnyKey(ErrorStyle, " Error: The report file could not be written. Press any key ", mesloc);
}

int Sets(const TestRecord& t) { return std::clamp(t.NKE, 1, 4); }

void WriteSetup(std::FILE* prn, const TestRecord& t) {
  std::fprintf(prn, "Filename = %s\n\n", t.Fname);
  std::fprintf(prn, "There are %2d zones\n", t.Nmask);
  std::fprintf(prn, "The units are %s\n", t.Unit != 0 ? "inches" : "millimeters");
  std::fprintf(prn, "The light source is %s\n", t.Moving != 0 ? "moving" : "fixed");
  std::fprintf(prn, "The mirror radius of curvature = %-8.3lf\n", t.RoC);
  std::fprintf(prn, "The mirror diameter = %-8.3lf\n", t.Diam);
  std::fprintf(prn, "The desired conic deformation constant = %-8.3lf\n\n", t.Def);
}

void WriteMeasurements(std::FILE* prn, const TestRecord& t) {
  static const char* const heading[5] = {
      "", "  Y\n", " Y1       Y2       Yave\n", " Y1       Y2       Y3       Yave\n",
      " Y1       Y2       Y3       Y4      Yave\n"};
  std::fprintf(prn, "Measurement Data:\n\n");
  std::fprintf(prn, "Zone    Xeff    %s", heading[Sets(t)]);
  std::fprintf(prn, "\n");
  for (int i = 1; i <= ZoneCount(t); i++) {
    std::fprintf(prn, "  %d %8.3lf ", i, t.Mask[i][2]);
    for (int k = 0; k < Sets(t); k++) std::fprintf(prn, "%8.3lf ", t.KEdata[i][k]);
    if (Sets(t) > 1) std::fprintf(prn, "%8.3lf", t.KE[i]);
    std::fprintf(prn, "\n");
  }
}

void WriteResults(std::FILE* prn, const TestRecord& t, double vol) {
  double WRMS1 = t.WRMS > 0.001 ? 1 / t.WRMS : 1000;
  std::fprintf(prn, "\nMirror Analysis:\n\n");
  std::fprintf(prn, "Weighted RMS error = 1/%-8.3lf\n", WRMS1);
  std::fprintf(prn, "Strehl ratio = %-8.3lf\n", t.Strehl);
  std::fprintf(prn, "Encircled energy ratio = %-8.3lf\n", t.EER);
  std::fprintf(prn, "Peak to valley wavefront error = 1/%-8.3lf\n", t.WaveRating / 2);
  std::fprintf(prn, "Volume of glass remaining = %-8.3lf mm^3\n", vol);
  std::fprintf(prn, "Maximum transverse error = %-8.3lf\n", t.TEmax);
}

// The surface error in micrometres at every 5 % of the radius.
void WriteProfile(std::FILE* prn, const TestRecord& t) {
  std::fprintf(prn, "\nSurface Error Profile:\n\n");
  std::fprintf(prn, "  Zone       Height\n");
  std::fprintf(prn, "Radius(%%)   Error(um)\n\n");
  for (int i = 5; i <= Npoint; i += 5) std::fprintf(prn, "   %3d    %8.3lf \n", i, t.dz[i] * 1000);
}

}  // namespace

bool ReportName(const TestRecord& t, char (&FnameEX)[NameLen]) {
  std::size_t len = strnlen(t.Fname, NameLen - 1);
  if (len < 3) return false;
  std::memcpy(FnameEX, t.Fname, len);
  FnameEX[len] = 0;
  FnameEX[len - 3] = 'r';
  FnameEX[len - 2] = 'e';
  FnameEX[len - 1] = 's';
  return true;
}

std::string ReportText(TestRecord& t) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* prn = open_memstream(&buf, &len);
  if (prn == nullptr) return "";
  WriteSetup(prn, t);
  Effective(t);
  AverageReadings(t, t);
  WriteMeasurements(prn, t);

  double R = Calc_surface(t, t);
  double D = LengthMm(t, t.Diam);
  double R0 = MinError1(t, t, R);
  double vol = Volume(t, t, R0);
  Calc_WRMS(t, t, R0);
  StrehlEER(t, D, 0.0);

  WriteResults(prn, t, vol);
  WriteProfile(prn, t);
  bool ok = !std::ferror(prn);
  ok = std::fclose(prn) == 0 && ok;
  std::string text = ok && buf != nullptr ? std::string(buf, len) : "";
  std::free(buf);
  return text;
}

bool WriteReport(TestRecord& t, const char* path) {
  std::string text = ReportText(t);
  if (text.empty()) {
    errno = ENOMEM;
    return false;
  }
  return WriteOutput(path, text, OutputKind::Report).empty();
}

// The report is always made at the best-fit reference radius, whatever
// offset the screen F8 was pressed on shows.  The screen is not changed by
// a report written: the window says so beside it.
void PrintRes(TestRecord& t) {
  char FnameEX[NameLen];
  if (!ReportName(t, FnameEX) || !WriteReport(t, FnameEX)) {
    ReportFailed();
    return;
  }
  post_notice(std::string("report written: ") + FnameEX);
}

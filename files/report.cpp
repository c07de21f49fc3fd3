#include "files/report.h"

#include <sys/stat.h>
#include <unistd.h>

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
#include "files/store.h"
#include "ui/box.h"

namespace {

// The report being written: a temporary file beside the one it replaces.
struct ReportFile {
  std::FILE* f = nullptr;
  std::string temp;    // the temporary file
  std::string path;    // the report it becomes
  std::string folder;  // the folder of both
};

// The folder part of a path: "." for a bare name.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// True when the resolved path lies inside the folder `top` or below it.
bool Inside(const std::string& path, const std::string& top) {
  char* real = realpath(top.c_str(), nullptr);
  if (real == nullptr) return false;
  std::string root = real;
  std::free(real);
  if (root == "/") return true;
  return path.compare(0, root.size(), root) == 0 && path.size() > root.size() && path[root.size()] == '/';
}

// Finds the file the report replaces: `name`, or the file its symlink
// points to inside the report's folder.  False, errno set, for anything
// else (a pipe, a device, a folder, a link out of the folder or to
// nothing), and for a report the user made read-only.
bool FindReport(const char* name, ReportFile* r, mode_t* mode) {
  struct stat st;
  r->path = name;
  r->folder = FolderOf(name);
  *mode = NewFileMode();
  if (lstat(name, &st) != 0) return errno == ENOENT;
  if (S_ISLNK(st.st_mode)) {
    char* real = realpath(name, nullptr);
    if (real == nullptr) return false;
    std::string target = real;
    std::free(real);
    if (!Inside(target, r->folder) || stat(target.c_str(), &st) != 0) {
      errno = EINVAL;
      return false;
    }
    r->path = target;
    r->folder = FolderOf(target);
  }
  *mode = st.st_mode & 07777;
  if (!S_ISREG(st.st_mode)) errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  else if ((st.st_mode & 0222) == 0) errno = EACCES;
  return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0;
}

bool OpenReport(const char* name, ReportFile* r) {
  mode_t mode;
  if (!FindReport(name, r, &mode)) return false;
  r->temp = r->folder + "/" + TempPrefix + "XXXXXX";
  int fd = mkstemp(r->temp.data());
  if (fd < 0) return false;
  if (fchmod(fd, mode) == 0) r->f = fdopen(fd, "w");
  if (r->f != nullptr) return true;
  int saved = errno;
  close(fd);
  unlink(r->temp.c_str());
  errno = saved;
  return false;
}

// Puts the complete report in place; a report that could not be written
// whole leaves the previous one as it was.
bool FinishReport(ReportFile* r) {
  bool ok = std::fflush(r->f) == 0 && !std::ferror(r->f) && fsync(fileno(r->f)) == 0;
  ok = std::fclose(r->f) == 0 && ok;
  ok = ok && std::rename(r->temp.c_str(), r->path.c_str()) == 0;
  if (!ok) {
    int saved = errno;
    unlink(r->temp.c_str());
    errno = saved;
    return false;
  }
  SyncFolder(r->folder.c_str());
  return true;
}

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

// Written to a temporary file that replaces the report only once it is
// complete.
bool WriteReport(TestRecord& t, const char* path) {
  ReportFile out;
  if (!OpenReport(path, &out)) return false;
  std::FILE* prn = out.f;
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
  return FinishReport(&out);  // false on a full disk, say
}

// The report is always made at the best-fit reference radius, whatever
// offset the screen F8 was pressed on shows.
void PrintRes(TestRecord& t) {
  char FnameEX[NameLen];
  if (!ReportName(t, FnameEX) || !WriteReport(t, FnameEX)) ReportFailed();
}

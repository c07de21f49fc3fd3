/*
 * Turns a test's readings into results-panel figures in two stages: the profile and its best focus
 * are found once, then the figures are made at a chosen reference radius. RefocusTest repeats only
 * the second stage, so it needs the profile still held in r.
 */
#include "analysis/reduce.h"

#include "analysis/diffraction.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"

double ReduceAtBestFocus(const TestDescription& d, Reduction& r, double* dR1) {
  double R = Calc_surface(d, r);
  double R0 = MinError1(d, r, R);
  *dR1 = R0 - R;
  return R;
}

double ResultsAt(const TestDescription& d, Reduction& r, double R0, double D, double cob) {
  double vol = Volume(d, r, R0);
  // The focus search leaves WRMS at the last radius it tried, so it is computed again at R0.
  Calc_WRMS(d, r, R0);
  StrehlEER(r, D, cob);
  return vol;
}

bool ReduceTest(const TestDescription& d, Reduction& r, const FocusChoice& choice, Figures* out) {
  Figures surface;
  surface.R = ReduceAtBestFocus(d, r, &surface.best_offset);
  surface.D = LengthMm(d, d.Diam);
  return RefocusTest(d, r, surface, choice, out);
}

bool RefocusTest(const TestDescription& d, Reduction& r, const Figures& reduced,
                 const FocusChoice& choice, Figures* out) {
  Figures f = reduced;
  f.offset = choice.at_best ? f.best_offset : choice.offset;
  f.R0 = f.R + f.offset;
  // Leaves *out untouched; the negated test also refuses a NaN.
  if (!(f.R0 > 0)) return false;
  f.cob = choice.cob;
  f.volume = ResultsAt(d, r, f.R0, f.D, f.cob);
  *out = f;
  return true;
}

double PeakToValleyWaves(const Reduction& r) { return 2 / r.WaveRating; }

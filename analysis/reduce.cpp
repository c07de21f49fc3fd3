#include "analysis/reduce.h"

#include "analysis/diffraction.h"
#include "analysis/metrics.h"
#include "analysis/surface.h"

double DiameterMm(const TestRecord& t) { return t.Unit != 0 ? t.Diam * 25.4 : t.Diam; }

double ReduceAtBestFocus(TestRecord& t, double* dR1) {
  double R = Calc_surface(t);
  double R0 = MinError1(t, R);
  *dR1 = R0 - R;
  return R;
}

double ResultsAt(TestRecord& t, double R0, double D, double cob) {
  double vol = Volume(t, R0);
  Calc_WRMS(t, R0);
  StrehlEER(t, D, cob);
  return vol;
}

bool ReduceTest(TestRecord& t, const FocusChoice& choice, Figures* out) {
  Figures f;
  f.R = ReduceAtBestFocus(t, &f.best_offset);
  f.offset = choice.at_best ? f.best_offset : choice.offset;
  f.R0 = f.R + f.offset;
  if (!(f.R0 > 0)) return false;
  f.D = DiameterMm(t);
  f.cob = choice.cob;
  f.volume = ResultsAt(t, f.R0, f.D, f.cob);
  *out = f;
  return true;
}

double PeakToValleyWaves(const TestRecord& t) { return 2 / t.WaveRating; }

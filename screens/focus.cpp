#include "screens/focus.h"

#include "analysis/reduce.h"
#include "core/trunc.h"
#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/fields.h"
#include "ui/numtext.h"

double offset_step(double R) {
  int metres = trunc_int(R / 1000);
  if (metres < 1) metres = 1;
  return metres / 1000.0;
}

namespace {

// What a screen's entry fixes: the reduction at best focus.
struct Focus {
  double R;    // radius of curvature, mm
  double dR1;  // offset of the reference radius from R, mm: the best fit at first
  double D;    // diameter, mm
  double dR;   // step of one Up or Down press, mm
};

// The entry of an analysis screen: the reduction and the best focus, on a
// cleared screen.
Focus enter_screen(const TestDescription& d, Reduction& r, ScreenState& s, ScreenId id) {
  s.nav.shown = id;
  Focus f;
  f.R = ReduceAtBestFocus(d, r, &f.dR1);
  f.D = LengthMm(d, d.Diam);
  f.dR = offset_step(f.R);
  cleardevice();
  return f;
}

// Applies an Up or Down press to the offset just entered and takes it when
// the reference radius R + offset stays positive; otherwise *dR1 keeps the
// value it had and the answer is false.
bool take_offset(Key k, double R, double dR, double entered, double* dR1) {
  if (k.is(Motion::Up)) entered += dR;
  if (k.is(Motion::Down)) entered -= dR;
  if (!(R + entered > 0)) return false;
  *dR1 = entered;
  return true;
}

// The prompt of the field about to be edited, or the refusal of the last
// offset in its place.
void prompt_line(const char* prompt, bool refused) {
  if (refused) Message(ErrorStyle, RadiusRefused, mesloc, 1);
  else Message(PromptStyle, prompt, mesloc, 1);
}

}  // namespace

// Arrows change the offset at once and the field shows it when it opens
// again; the screen is redrawn only on Enter.
void offset_screen(const TestDescription& d, Reduction& r, ScreenState& s, ScreenId id,
                   OffsetPlot plot) {
  auto [R, dR1, D, dR] = enter_screen(d, r, s, id);
  plot(d, r, s, R + dR1, D);
  box RBoxF = MakeTextBox(386, 398, Editing, 10);
  bool refused = false;
  for (;;) {
    double entered = dR1;
    Key k = Input_double(s.nav, RBoxF, RBoxF, &entered, 4);
    if (refused) prompt_line(OffsetPrompt, false);
    refused = !take_offset(k, R, dR, entered, &dR1);
    if (refused) prompt_line(OffsetPrompt, true);
    if (k.is(Special::Enter) && !refused) plot(d, r, s, R + dR1, D);
    if (s.nav.leave_on(k)) return;
  }
}

// Within one pass the offset is edited first; Left or Right there opens the
// obstruction at once, while Left or Right in the obstruction takes effect at
// the start of the next pass.
void obstruction_screen(const TestDescription& d, Reduction& r, ScreenState& s, ScreenId id,
                        SpotPlot plot) {
  auto [R, dR1, D, dR] = enter_screen(d, r, s, id);
  double cob = 0;
  plot(d, r, s, R + dR1, D, cob);
  box RBoxF = MakeTextBox(511, 398, Editing, 10);
  box RBoxL = MakeTextBox(511, 398, AtRest, 10);
  box COBoxF = MakeTextBox(240, 398, Editing, 8);
  box COBoxL = MakeTextBox(240, 398, AtRest, 8);
  char S[32];
  int CO = 0;
  bool refused = false;
  Key k;
  for (;;) {
    bool taken = true;
    if (CO == 0) {
      prompt_line(OffsetPrompt, refused);
      gcvt_text(cob, s.Nprec, S, sizeof S);
      BoxText(COBoxL, S);
      double entered = dR1;
      k = Input_double(s.nav, RBoxF, RBoxF, &entered, 4);
      taken = take_offset(k, R, dR, entered, &dR1);
      refused = !taken;
    }
    if (k.is(Motion::Left) || k.is(Motion::Right)) CO = !CO;
    if (CO != 0) {
      prompt_line(ObstructionPrompt, refused);
      refused = false;
      gcvt_text(dR1, s.Nprec, S, sizeof S);
      BoxText(RBoxL, S);
      k = Input_double(s.nav, COBoxF, COBoxF, &cob, 4);
      taken = true;
      if (cob < 0) cob = 0;
      if (cob > 80) cob = 80;
    }
    if (k.is(Special::Enter) && taken) plot(d, r, s, R + dR1, D, cob);
    if (s.nav.leave_on(k)) return;
  }
}

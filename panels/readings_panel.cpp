#include "panels/readings_panel.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "analysis/disagreement.h"
#include "analysis/mask.h"
#include "analysis/surface.h"
#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/fields.h"
#include "ui/input.h"
#include "ui/numtext.h"
#include "ui/summary.h"

namespace {

constexpr int TableU = 130, TableV = 65;

// The sets the table shows: NKE, never more than the record's four columns.
int SetCount(const TestDescription& d) { return d.NKE < MaxSets ? d.NKE : MaxSets; }

// The number of sets, 1..4, edited again whatever key ended it until one
// is taken (Input_count says what is refused).  Any different number,
// refused or not, marks the test changed.
Key EditSetCount(TestDescription& d, ScreenState& s, box NKEBoxL, box NKEBoxH) {
  Message(PromptStyle, " Enter the number of data sets, 0<N<5 ", mesloc, 1);
  Key k = Input_count(s.nav, NKEBoxH, &d.NKE, 1, MaxSets, 2, &s.Modified);
  char S[8];
  std::snprintf(S, sizeof S, "%d", d.NKE);
  BoxText(NKEBoxL, S);
  MakeReadings(d, s, TableU, TableV);
  return k;
}

// The value is stored whichever key ended the edit.
Key EditReading(TestDescription& d, ScreenState& s, int z, int k) {
  Message(PromptStyle, " Enter the Knife Edge Reading, positive away from mirror ", mesloc, 1);
  double pp = d.KEdata[z][k];
  Key key = Input_double(s.nav, s.KEBoxL[z][k], s.KEBoxH[z][k], &pp, s.Nprec);
  if (pp != d.KEdata[z][k]) s.Modified = 1;
  d.KEdata[z][k] = pp;
  return key;
}

// The line above the prompt names a zone whose sets disagree far beyond
// the others'.  It is drawn only when its note changes (`shown` is the one
// on the screen), so a test whose sets agree keeps its screen.
void ShowDisagreement(const TestDescription& d, std::string& shown) {
  std::string note = DisagreementNote(d, NoteReadings::Without);
  if (note == shown) return;
  if (note.empty()) Message(EraseOnly, "", mesloc - 20, 1);
  else Message(ErrorStyle, (" " + note + " ").c_str(), mesloc - 20, 1);
  shown = note;
}

// Moves the cursor (z 0 is the number of sets) by the key that ended the
// edit.  The rules run in this order; together they walk the table in rows
// and columns and wrap through the number-of-sets field.
void MoveCursor(const TestDescription& d, Key key, int& z, int& k) {
  int zones = ZoneCount(d);
  if (key.is(Motion::Left)) k--;
  if (key.is(Motion::Right)) k++;
  if (key.is(Motion::Down)) z++;
  if (key.is(Motion::Up)) z--;
  if (key.is(Special::Enter)) z++;
  if (k == d.NKE && z < zones) {
    k = 0;
    z++;
  }
  if (k == d.NKE && z == zones) {
    k = 0;
    z = 0;
  }
  if (z > zones && k == d.NKE - 1) {
    k = 0;
    z = 0;
  }
  if (k < 0) {
    k = d.NKE - 1;
    z--;
  }
  if (z > zones && k < d.NKE - 1) {
    z = 1;
    k++;
  }
  if (z < 0) z = zones;
}

}  // namespace

// The number-of-sets field comes first, so NKE is 1..4 and Nmask the count
// the setup panel accepted before any reading is edited or averaged.
void KEPanel(TestDescription& d, Reduction& r, ScreenState& s) {
  cleardevice();
  Menu();
  s.nav.shown = ScreenId::Readings;
  setcolor(White);
  rectangle(48, 10, 592, 402);
  rectangle(50, 12, 590, 400);
  NamedTitle(" <F3> KE Readings -- ", s.Fname, TitleLine);
  DrawSetupSummary(d, s.Nprec, 12);
  setcolor(White);
  outtextxy(212, 115, "Number of Data Sets");
  box NKEBoxL = MakeTextBox(370, 111, AtRest, 2);
  box NKEBoxH = MakeTextBox(370, 111, Editing, 2);
  MakeReadings(d, s, TableU, TableV);

  std::string note;
  ShowDisagreement(d, note);
  int z = 0, k = 0;
  for (;;) {
    Key key;
    if (z == 0) {
      k = 0;
      key = EditSetCount(d, s, NKEBoxL, NKEBoxH);
    } else {
      key = EditReading(d, s, z, k);
    }
    ShowDisagreement(d, note);
    MoveCursor(d, key, z, k);
    if (s.nav.leave_on(key)) break;
  }
  AverageReadings(d, r);
}

// The table's left anchor moves 43 pixels left per added set, which keeps
// the table centred for one to four sets.
void MakeReadings(TestDescription& d, ScreenState& s, int u1, int v1) {
  int sets = SetCount(d);
  int zones = ZoneCount(d);
  int u = u1 - 43 * (sets - 1) + 8;
  int v = v1;
  int ymax = BoxPitch * zones + 102;
  setfillstyle(SolidFill, Black);
  setlinestyle(SolidLine, 1, 0);
  bar(52, v + 65, 588, v + 328);

  setcolor(White);
  outtextxy(u + 120, v + 71, "Effective");
  outtextxy(u + 124, v + 83, " Radius");
  outtextxy(u + 72, v + 83, "Zone");
  char S[32];
  for (int k = 0; k < sets; k++) {
    outtextxy(u + 206 + 90 * k, v + 71, "KE Reading");
    std::snprintf(S, sizeof S, "Set %d", k + 1);
    outtextxy(u + 224 + 90 * k, v + 83, S);
  }

  int right = u + 200 + 90 * sets;
  for (int x : {u + 65, u + 110}) line(x, v + 66, x, ymax + v);
  for (int k = 0; k <= sets; k++) line(u + 200 + 90 * k, v + 66, u + 200 + 90 * k, ymax + v);
  for (int y : {v + 66, v + 95, ymax + v}) line(u + 65, y, right, y);

  Effective(d);
  for (int z = 1; z <= zones; z++) {
    int y = v + 85 + BoxPitch * z;
    std::snprintf(S, sizeof S, "%d", z);
    BoxText(MakeTextBox(u + 75, y, ShownOnly, 3), S);
    for (int k = 0; k < MaxSets; k++) {
      s.KEBoxL[z][k] = MakeTextBox(u + 206 + 90 * k, y, AtRest, s.Nprec + 3);
      s.KEBoxH[z][k] = MakeTextBox(u + 206 + 90 * k, y, Editing, s.Nprec + 3);
    }
    s.KEBoxE[z] = MakeTextBox(u + 116, y, ShownOnly, s.Nprec + 3);
  }
  for (int z = 1; z <= zones; z++) {
    for (int k = 0; k < sets; k++) {
      gcvt_text(d.KEdata[z][k], s.Nprec, S, sizeof S);
      BoxText(s.KEBoxL[z][k], S);
    }
    gcvt_text(d.Mask[z][2], s.Nprec, S, sizeof S);
    BoxText(s.KEBoxE[z], S);
  }
}

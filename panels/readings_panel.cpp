#include "panels/readings_panel.h"

#include <cstdio>
#include <initializer_list>

#include "analysis/mask.h"
#include "analysis/surface.h"
#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/numtext.h"
#include "ui/summary.h"
#include "ui/view.h"

namespace {

constexpr int TableU = 130, TableV = 65;

// The sets the table shows: NKE, never more than the record's four columns.
int SetCount(const TestRecord& t) { return t.NKE < MaxSets ? t.NKE : MaxSets; }

// A number of sets outside 1..4 is refused: the field is edited again,
// whatever key ended it.  Any different number, refused or not, marks the
// test changed.
void EditSetCount(TestRecord& t, box NKEBoxL, box NKEBoxH) {
  Message(PromptStyle, " Enter the number of data sets, 0<N<5 ", mesloc, 1);
  string S;
  for (;;) {
    std::snprintf(S, sizeof S, "%d", t.NKE);
    Input_string(t, NKEBoxH, S, 2);
    long temp = read_integer(S);
    if (temp != t.NKE) t.Modified = 1;
    if (temp > 0 && temp < 5) {
      t.NKE = static_cast<int>(temp);
      break;
    }
  }
  std::snprintf(S, sizeof S, "%d", t.NKE);
  BoxText(NKEBoxL, S);
  MakeReadings(t, TableU, TableV);
}

// The value is stored whichever key ended the edit.
void EditReading(TestRecord& t, int z, int k) {
  Message(PromptStyle, " Enter the Knife Edge Reading, positive away from mirror ", mesloc, 1);
  double pp = t.KEdata[z][k];
  Input_double(t, t.KEBoxL[z][k], t.KEBoxH[z][k], &pp, t.Nprec);
  if (pp != t.KEdata[z][k]) t.Modified = 1;
  t.KEdata[z][k] = pp;
}

// Moves the cursor (z 0 is the number of sets) by the key that ended the
// edit.  The rules run in this order; together they walk the table in rows
// and columns and wrap through the number-of-sets field.
void MoveCursor(const TestRecord& t, int& z, int& k) {
  int zones = ZoneCount(t);
  if (t.motion == MotLeft) k--;
  if (t.motion == MotRight) k++;
  if (t.motion == MotDown) z++;
  if (t.motion == MotUp) z--;
  if (t.special == SpEnter) z++;
  if (k == t.NKE && z < zones) {
    k = 0;
    z++;
  }
  if (k == t.NKE && z == zones) {
    k = 0;
    z = 0;
  }
  if (z > zones && k == t.NKE - 1) {
    k = 0;
    z = 0;
  }
  if (k < 0) {
    k = t.NKE - 1;
    z--;
  }
  if (z > zones && k < t.NKE - 1) {
    z = 1;
    k++;
  }
  if (z < 0) z = zones;
}

}  // namespace

// The number-of-sets field comes first, so NKE is 1..4 and Nmask the count
// the setup panel accepted before any reading is edited or averaged.
void KEPanel(TestRecord& t) {
  cleardevice();
  Menu();
  t.CurFun = ScreenReadings;
  enter_view(View::Readings);
  setcolor(White);
  rectangle(48, 10, 592, 402);
  rectangle(50, 12, 590, 400);
  NamedTitle(" <F3> KE Readings -- ", t.Fname, 4);
  DrawSetupSummary(t, 12);
  setcolor(White);
  outtextxy(212, 115, "Number of Data Sets");
  box NKEBoxL = MakeTextBox(370, 111, AtRest, 2);
  box NKEBoxH = MakeTextBox(370, 111, Editing, 2);
  MakeReadings(t, TableU, TableV);

  int z = 0, k = 0, Done = 0;
  while (!Done) {
    if (z == 0) {
      k = 0;
      EditSetCount(t, NKEBoxL, NKEBoxH);
    } else {
      EditReading(t, z, k);
    }
    MoveCursor(t, z, k);
    if (t.special == SpEsc || t.function > 0) Done = 1;
  }
  AverageReadings(t, t);
}

// The table's left anchor moves 43 pixels left per added set, which keeps
// the table centred for one to four sets.
void MakeReadings(TestRecord& t, int u1, int v1) {
  int sets = SetCount(t);
  int zones = ZoneCount(t);
  int u = u1 - 43 * (sets - 1) + 8;
  int v = v1;
  int ymax = 15 * zones + 102;
  setfillstyle(SolidFill, Black);
  setlinestyle(SolidLine, 1, 0);
  bar(52, v + 65, 588, v + 328);

  setcolor(White);
  outtextxy(u + 120, v + 71, "Effective");
  outtextxy(u + 124, v + 83, " Radius");
  outtextxy(u + 72, v + 83, "Zone");
  string S;
  for (int k = 0; k < sets; k++) {
    outtextxy(u + 206 + 90 * k, v + 71, "KE Reading");
    std::snprintf(S, sizeof S, "Set %d", k + 1);
    outtextxy(u + 224 + 90 * k, v + 83, S);
  }

  int right = u + 200 + 90 * sets;
  for (int x : {u + 65, u + 110}) line(x, v + 66, x, ymax + v);
  for (int k = 0; k <= sets; k++) line(u + 200 + 90 * k, v + 66, u + 200 + 90 * k, ymax + v);
  for (int y : {v + 66, v + 95, ymax + v}) line(u + 65, y, right, y);

  Effective(t);
  for (int z = 1; z <= zones; z++) {
    int y = v + 85 + 15 * z;
    std::snprintf(S, sizeof S, "%d", z);
    BoxText(MakeTextBox(u + 75, y, ShownOnly, 3), S);
    for (int k = 0; k < MaxSets; k++) {
      t.KEBoxL[z][k] = MakeTextBox(u + 206 + 90 * k, y, AtRest, t.Nprec + 3);
      t.KEBoxH[z][k] = MakeTextBox(u + 206 + 90 * k, y, Editing, t.Nprec + 3);
    }
    t.KEBoxE[z] = MakeTextBox(u + 116, y, ShownOnly, t.Nprec + 3);
  }
  for (int z = 1; z <= zones; z++) {
    for (int k = 0; k < sets; k++) {
      gcvt_text(t.KEdata[z][k], t.Nprec, S, sizeof S);
      BoxText(t.KEBoxL[z][k], S);
    }
    gcvt_text(t.Mask[z][2], t.Nprec, S, sizeof S);
    BoxText(t.KEBoxE[z], S);
  }
}

#include "panels/setup_panel.h"

#include <cstdio>
#include <initializer_list>

#include "analysis/mask.h"
#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/fields.h"
#include "ui/keys.h"
#include "ui/numtext.h"
#include "ui/view.h"

namespace {

constexpr int HeaderRows = 7;
constexpr int RowZones = 0, RowMaskType = 1, RowUnits = 2, RowSource = 3, RowRoC = 4,
              RowDiam = 5, RowDef = 6;
constexpr int TableU = 86, TableV = 70;

// Boxes of the seven header rows: [row][0] at rest, [row][1] current.
struct Header {
  box B[HeaderRows][2];
};

const char* const Labels[HeaderRows] = {
    "    Number of zones", "         Mask Entry",  "  Measurement units", "       Light Source",
    "Radius of curvature", "           Diameter", "Desired Deformation"};

const char* const Prompts[HeaderRows] = {
    " Enter the number of zones on your mask, 1<N<16 ",
    " Select the Mask Type (Effective or Inner/Outer) with the SPACE bar ",
    " Select the Measurement Units with the SPACE bar ",
    " Select a Fixed or Moving Light Source with the SPACE bar ",
    " Enter the Measured Radius of Curvature of the mirror ",
    " Enter the Optical Diameter of the mirror ",
    " Enter the desired SC of the mirror, 0=Spherical, -1=Parabola, etc. "};

int row_y(int row) { return 25 + 15 * row; }

Header MakeHeader(const TestRecord& t) {
  const int rest[HeaderRows] = {2, 11, 11, 11, t.Nprec + 2, t.Nprec + 2, t.Nprec + 2};
  const int current[HeaderRows] = {2, 11, 11, 6, t.Nprec + 2, t.Nprec + 2, t.Nprec + 2};
  Header h;
  for (int i = 0; i < HeaderRows; i++) {
    h.B[i][0] = MakeTextBox(370, row_y(i), AtRest, rest[i]);
    h.B[i][1] = MakeTextBox(370, row_y(i), Editing, current[i]);
  }
  return h;
}

double* number_of_row(TestRecord& t, int row) {
  if (row == RowRoC) return &t.RoC;
  if (row == RowDiam) return &t.Diam;
  return &t.Def;
}

int* switch_of_row(TestRecord& t, int row) {
  if (row == RowMaskType) return &t.Mtype2;
  if (row == RowUnits) return &t.Unit;
  return &t.Moving;
}

// The text a header row shows for the record's value.
void RowText(TestRecord& t, int row, char* S, std::size_t size) {
  switch (row) {
    case RowZones: std::snprintf(S, size, "%d", t.Nmask); break;
    case RowMaskType: std::snprintf(S, size, "%s", t.Mtype2 != 0 ? "Inner/Outer" : "Effective"); break;
    case RowUnits: std::snprintf(S, size, "%s", t.Unit != 0 ? "Inches" : "Millimeters"); break;
    case RowSource: std::snprintf(S, size, "%s", t.Moving != 0 ? "Moving" : "Fixed"); break;
    default: gcvt_text(*number_of_row(t, row), t.Nprec, S, size); break;
  }
}

void ShowRow(TestRecord& t, const Header& h, int row, int current) {
  string S;
  RowText(t, row, S, sizeof S);
  BoxText(h.B[row][current], S);
}

// The message of a failing mask check; one about a zone names it.
void ShowMaskError(const TestRecord& t, int Merror) {
  char S[96];
  int zone = MaskErrorZone(t, Merror);
  if (zone != 0)
    std::snprintf(S, sizeof S, "%s(zone %d) ", MaskErrorText(Merror), zone);
  else
    std::snprintf(S, sizeof S, "%s", MaskErrorText(Merror));
  Message(ErrorStyle, S, mesloc - 20, 1);
}

void DrawFrame(TestRecord& t, int Merror) {
  cleardevice();
  Menu();
  if (Merror != MaskValid) ShowMaskError(t, Merror);
  setcolor(White);
  rectangle(98, 10, 542, 402);
  rectangle(100, 12, 540, 400);
  NamedTitle(" <F2> Setup Panel -- ", t.Fname, 4);
  setcolor(White);
  for (int i = 0; i < HeaderRows; i++) outtextxy(210, row_y(i) + 4, Labels[i]);
}

// A count outside 2..15 is refused: the field shows the previous count and
// is edited again, whatever key ended it.  Any different count, refused or
// not, marks the test changed.
void EditZoneCount(TestRecord& t, const Header& h) {
  for (;;) {
    string S;
    std::snprintf(S, sizeof S, "%d", t.Nmask);
    Input_string(t, h.B[RowZones][1], S, 2);
    long n = read_integer(S);
    if (n != t.Nmask) t.Modified = 1;
    if (n > 1 && n < 16) {
      t.Nmask = static_cast<int>(n);
      break;
    }
  }
  ShowRow(t, h, RowZones, 0);
}

// Space flips the row's switch; Enter, Up, Down, Esc or a function key end
// the row, every other key is ignored.
void EditSwitch(TestRecord& t, const Header& h, int row, int& switched) {
  int* value = switch_of_row(t, row);
  int esc = 0;
  for (;;) {
    key(&t.motion, &t.special, &t.function, &esc);
    if (t.special == SpSpace) {
      t.Modified = 1;
      *value = *value == 0 ? 1 : 0;
      ShowRow(t, h, row, 1);
      if (row == RowMaskType) switched = 1;
    }
    if (t.special == SpEnter || t.motion == MotDown || t.motion == MotUp || t.function > 0 ||
        t.special == SpEsc)
      return;
  }
}

void EditNumber(TestRecord& t, const Header& h, int row) {
  double* value = number_of_row(t, row);
  double x = *value;
  Input_double(t, h.B[row][0], h.B[row][1], &x, t.Nprec);
  if (x != *value) t.Modified = 1;
  *value = x;
}

bool inner_outer(const TestRecord& t) { return t.Mtype2 != 0; }

void ZonePrompt(const TestRecord& t, int k) {
  const char* S = " Enter the Effective Radius of this zone ";
  if (inner_outer(t))
    S = k == 0 ? " Enter the Inner Radius of this zone " : " Enter the Outer Radius of this zone ";
  Message(PromptStyle, S, mesloc, 1);
}

// Runs the zone table cursor from zone z, column 0.  Returns the header row
// to go on with: 0 after the last zone, 6 before the first.  Esc and the
// function keys leave the table too; the panel then ends.
int RunZoneTable(TestRecord& t, int z) {
  int k = 0;
  for (;;) {
    ZonePrompt(t, k);
    double x = t.Mask[z][k];
    Input_double(t, t.MaskBoxL[z][k], t.MaskBoxH[z][k], &x, t.Nprec);
    if (x != t.Mask[z][k]) t.Modified = 1;
    t.Mask[z][k] = x;
    Effective(t);
    if (inner_outer(t)) {
      string S;
      gcvt_text(t.Mask[z][2], t.Nprec, S, sizeof S);
      BoxText(t.MaskBoxE[z][2], S);
    }
    if (t.motion == MotDown) z++;
    if (t.motion == MotUp) z--;
    if (inner_outer(t)) {
      if (t.motion == MotLeft) k--;
      if (t.motion == MotRight || t.special == SpEnter) k++;
    } else if (t.special == SpEnter) {
      z++;
    }
    if (k == 2) {
      k = 0;
      z++;
    }
    if (k < 0) {
      k = 1;
      z--;
    }
    if (t.special == SpEsc || t.function > 0) return RowZones;
    if (z > t.Nmask) return RowZones;
    if (z < 1) return RowDef;
  }
}

// Draws the table again when the zone count or the mask type changed since
// it was drawn.  Also run on entering the table, so that a count changed
// just before Up is shown and its cells exist before they are edited.
void RefreshTable(TestRecord& t, int& table_zones, int& switched) {
  if (t.Nmask == table_zones && !switched) return;
  MakeZones(t, TableU, TableV);
  table_zones = t.Nmask;
  switched = 0;
}

}  // namespace

void SetupPanel(TestRecord& t, int Merror) {
  t.CurFun = ScreenSetup;
  enter_view(View::Setup);
  Header h = MakeHeader(t);
  DrawFrame(t, Merror);
  int row = RowZones;
  MakeZones(t, TableU, TableV);
  int table_zones = t.Nmask;
  int switched = 0;
  for (;;) {
    for (int i = 0; i < HeaderRows; i++) ShowRow(t, h, i, i == row ? 1 : 0);
    RefreshTable(t, table_zones, switched);
    Message(PromptStyle, Prompts[row], mesloc, 1);
    if (row == RowZones)
      EditZoneCount(t, h);
    else if (row <= RowSource)
      EditSwitch(t, h, row, switched);
    else
      EditNumber(t, h, row);
    if (t.special == SpEnter || t.motion == MotDown) row++;
    if (t.motion == MotUp) row--;
    if (row > RowDef || row < RowZones) {
      RefreshTable(t, table_zones, switched);
      row = RunZoneTable(t, row > RowDef ? 1 : t.Nmask);
    }
    if (t.special == SpEsc || t.function != 0) return;
  }
}

// Effective radii move the single radius column right by 100 pixels; the
// cleared area always spans the three-column table.
void MakeZones(TestRecord& t, int u1, int v) {
  bool io = inner_outer(t);
  int u = io ? u1 : u1 + 100;
  int zones = ZoneCount(t);
  int ymax = 15 * zones + 102;
  setfillstyle(SolidFill, Black);
  setlinestyle(SolidLine, 1, 0);
  setcolor(Black);
  bar3d(u1 + 64, v + 65, u1 + 411, v + 328, 0, 0);

  setcolor(White);
  outtextxy(u + 72, v + 83, "Zone");
  outtextxy(u + 116, v + 83, "Mask Radius");
  if (io) {
    outtextxy(u + 216, v + 83, "Mask Radius");
    outtextxy(u + 316, v + 83, "Mask Radius");
    outtextxy(u + 140, v + 71, "Inner");
    outtextxy(u + 240, v + 71, "Outer");
    outtextxy(u + 320, v + 71, "Effective");
  } else {
    outtextxy(u + 124, v + 71, "Effective");
  }

  int right = io ? u + 410 : u + 210;
  for (int x : {u + 65, u + 110, u + 210}) line(x, v + 66, x, v + ymax);
  if (io)
    for (int x : {u + 310, u + 410}) line(x, v + 66, x, v + ymax);
  for (int y : {v + 66, v + 95, v + ymax}) line(u + 65, y, right, y);

  Effective(t);
  string S;
  for (int z = 1; z <= zones; z++) {
    int y = v + 85 + 15 * z;
    std::snprintf(S, sizeof S, "%d", z);
    BoxText(MakeTextBox(u + 75, y, ShownOnly, 3), S);
    for (int k = 0; k < 3; k++) {
      int x = u + 116 + 100 * k;
      t.MaskBoxL[z][k] = MakeTextBox(x, y, AtRest, t.Nprec + 2);
      t.MaskBoxH[z][k] = MakeTextBox(x, y, Editing, t.Nprec + 2);
      t.MaskBoxE[z][k] = MakeTextBox(x, y, ShownOnly, t.Nprec + 2);
    }
    for (int k = 0; k < (io ? 3 : 1); k++) {
      gcvt_text(t.Mask[z][k], t.Nprec, S, sizeof S);
      BoxText(t.MaskBoxL[z][k], S);
    }
    if (io) {
      gcvt_text(t.Mask[z][2], t.Nprec, S, sizeof S);
      BoxText(t.MaskBoxE[z][2], S);
    }
  }
}

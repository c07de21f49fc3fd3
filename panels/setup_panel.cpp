#include "panels/setup_panel.h"

#include <cstdio>
#include <initializer_list>

#include "analysis/mask.h"
#include "analysis/mask_design.h"
#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/fields.h"
#include "ui/input.h"
#include "ui/numtext.h"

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

int row_y(int row) { return 25 + BoxPitch * row; }

Header MakeHeader(const ScreenState& s) {
  const int rest[HeaderRows] = {2, 11, 11, 11, s.Nprec + 2, s.Nprec + 2, s.Nprec + 2};
  const int current[HeaderRows] = {2, 11, 11, 6, s.Nprec + 2, s.Nprec + 2, s.Nprec + 2};
  Header h;
  for (int i = 0; i < HeaderRows; i++) {
    h.B[i][0] = MakeTextBox(370, row_y(i), AtRest, rest[i]);
    h.B[i][1] = MakeTextBox(370, row_y(i), Editing, current[i]);
  }
  return h;
}

// The number a header row holds (the radius of curvature, the diameter or
// the conic), of a test to edit or one to show.
template <class Description>
auto& number_of_row(Description& d, int row) {
  if (row == RowRoC) return d.RoC;
  if (row == RowDiam) return d.Diam;
  return d.Def;
}

int* switch_of_row(TestDescription& d, int row) {
  if (row == RowMaskType) return &d.Mtype2;
  if (row == RowUnits) return &d.Unit;
  return &d.Moving;
}

// The text a header row shows for the test's value.
void RowText(const TestDescription& d, int Nprec, int row, char* S, std::size_t size) {
  switch (row) {
    case RowZones: std::snprintf(S, size, "%d", d.Nmask); break;
    case RowMaskType: std::snprintf(S, size, "%s", d.Mtype2 != 0 ? "Inner/Outer" : "Effective"); break;
    case RowUnits: std::snprintf(S, size, "%s", d.Unit != 0 ? "Inches" : "Millimeters"); break;
    case RowSource: std::snprintf(S, size, "%s", d.Moving != 0 ? "Moving" : "Fixed"); break;
    default: gcvt_text(number_of_row(d, row), Nprec, S, size); break;
  }
}

void ShowRow(const TestDescription& d, int Nprec, const Header& h, int row, int current) {
  char S[32];
  RowText(d, Nprec, row, S, sizeof S);
  BoxText(h.B[row][current], S);
}

// The message of a failing mask check; one about a zone names it.
void ShowMaskError(const TestDescription& d, MaskCode Merror) {
  char S[96];
  int zone = MaskErrorZone(d, Merror);
  if (zone != 0)
    std::snprintf(S, sizeof S, "%s(zone %d) ", MaskErrorText(Merror), zone);
  else
    std::snprintf(S, sizeof S, "%s", MaskErrorText(Merror));
  Message(ErrorStyle, S, mesloc - 20, 1);
}

void DrawFrame(const TestDescription& d, const ScreenState& s, MaskCode Merror) {
  cleardevice();
  Menu();
  if (Merror != MaskValid) ShowMaskError(d, Merror);
  setcolor(White);
  rectangle(98, 10, 542, 402);
  rectangle(100, 12, 540, 400);
  NamedTitle(" <F2> Setup Panel -- ", s.Fname, TitleLine);
  setcolor(White);
  for (int i = 0; i < HeaderRows; i++) outtextxy(210, row_y(i) + 4, Labels[i]);
}

// The zone count, 2..15, edited again whatever key ended it until one is
// taken (Input_count says what is refused).  Any different count, refused
// or not, marks the test changed.
Key EditZoneCount(TestDescription& d, ScreenState& s, const Header& h) {
  Key k = Input_count(s.nav, h.B[RowZones][1], &d.Nmask, MinZones, MaxZones, 2, &s.Modified);
  ShowRow(d, s.Nprec, h, RowZones, 0);
  return k;
}

// Space flips the row's switch; Enter, Up, Down or a key that leaves the
// screen end the row, every other key is ignored.
Key EditSwitch(TestDescription& d, ScreenState& s, const Header& h, int row, int& switched) {
  int* value = switch_of_row(d, row);
  for (;;) {
    Key k = read_key(s.nav);
    if (k.is(Special::Space)) {
      s.Modified = 1;
      *value = *value == 0 ? 1 : 0;
      ShowRow(d, s.Nprec, h, row, 1);
      if (row == RowMaskType) switched = 1;
    }
    if (k.is(Special::Enter) || k.is(Motion::Down) || k.is(Motion::Up) || s.nav.leaves(k)) return k;
  }
}

Key EditNumber(TestDescription& d, ScreenState& s, const Header& h, int row) {
  double* value = &number_of_row(d, row);
  double x = *value;
  Key k = Input_double(s.nav, h.B[row][0], h.B[row][1], &x, s.Nprec);
  if (x != *value) s.Modified = 1;
  *value = x;
  return k;
}

bool inner_outer(const TestDescription& d) { return d.Mtype2 != 0; }

void ZonePrompt(const TestDescription& d, int k) {
  const char* S = " Enter the Effective Radius of this zone ";
  if (inner_outer(d))
    S = k == 0 ? " Enter the Inner Radius of this zone " : " Enter the Outer Radius of this zone ";
  Message(PromptStyle, S, mesloc, 1);
}

// Where the zone table cursor goes on: the header row, or the panel ends.
struct TableExit {
  int row;   // RowZones after the last zone, RowDef before the first
  Key key;   // the key that left the table
};

// Runs the zone table cursor from zone z, column 0.  A key that leaves the
// screen leaves the table too; the panel then ends.
TableExit RunZoneTable(TestDescription& d, ScreenState& s, int z) {
  int k = 0;
  for (;;) {
    ZonePrompt(d, k);
    double x = d.Mask[z][k];
    Key key = Input_double(s.nav, s.MaskBoxL[z][k], s.MaskBoxH[z][k], &x, s.Nprec);
    if (x != d.Mask[z][k]) s.Modified = 1;
    d.Mask[z][k] = x;
    Effective(d);
    if (inner_outer(d)) {
      char S[32];
      gcvt_text(d.Mask[z][2], s.Nprec, S, sizeof S);
      BoxText(s.MaskBoxE[z][2], S);
    }
    if (key.is(Motion::Down)) z++;
    if (key.is(Motion::Up)) z--;
    if (inner_outer(d)) {
      if (key.is(Motion::Left)) k--;
      if (key.is(Motion::Right) || key.is(Special::Enter)) k++;
    } else if (key.is(Special::Enter)) {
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
    if (s.nav.leaves(key)) return {RowZones, key};
    if (z > d.Nmask) return {RowZones, key};
    if (z < 1) return {RowDef, key};
  }
}

// Draws the table again when the zone count or the mask type changed since
// it was drawn.  Also run on entering the table, so that a count changed
// just before Up is shown and its cells exist before they are edited.
void RefreshTable(TestDescription& d, ScreenState& s, int& table_zones, int& switched) {
  if (d.Nmask == table_zones && !switched) return;
  MakeZones(d, s, TableU, TableV);
  table_zones = d.Nmask;
  switched = 0;
}

}  // namespace

void SetupPanel(TestDescription& d, ScreenState& s, MaskCode Merror) {
  s.nav.shown = ScreenId::Setup;
  Header h = MakeHeader(s);
  DrawFrame(d, s, Merror);
  int row = RowZones;
  MakeZones(d, s, TableU, TableV);
  int table_zones = d.Nmask;
  int switched = 0;
  for (;;) {
    for (int i = 0; i < HeaderRows; i++) ShowRow(d, s.Nprec, h, i, i == row ? 1 : 0);
    RefreshTable(d, s, table_zones, switched);
    Message(PromptStyle, Prompts[row], mesloc, 1);
    Key k;
    if (row == RowZones)
      k = EditZoneCount(d, s, h);
    else if (row <= RowSource)
      k = EditSwitch(d, s, h, row, switched);
    else
      k = EditNumber(d, s, h, row);
    if (k.is(Special::Enter) || k.is(Motion::Down)) row++;
    if (k.is(Motion::Up)) row--;
    if (row > RowDef || row < RowZones) {
      RefreshTable(d, s, table_zones, switched);
      TableExit left = RunZoneTable(d, s, row > RowDef ? 1 : d.Nmask);
      row = left.row;
      k = left.key;
    }
    if (s.nav.leave_on(k)) return;
  }
}

// Effective radii move the single radius column right by 100 pixels; the
// cleared area always spans the three-column table.
void MakeZones(TestDescription& d, ScreenState& s, int u1, int v) {
  bool io = inner_outer(d);
  int u = io ? u1 : u1 + 100;
  int zones = ZoneCount(d);
  int ymax = BoxPitch * zones + 102;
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

  Effective(d);
  char S[32];
  for (int z = 1; z <= zones; z++) {
    int y = v + 85 + BoxPitch * z;
    std::snprintf(S, sizeof S, "%d", z);
    BoxText(MakeTextBox(u + 75, y, ShownOnly, 3), S);
    for (int k = 0; k < 3; k++) {
      int x = u + 116 + 100 * k;
      s.MaskBoxL[z][k] = MakeTextBox(x, y, AtRest, s.Nprec + 2);
      s.MaskBoxH[z][k] = MakeTextBox(x, y, Editing, s.Nprec + 2);
      s.MaskBoxE[z][k] = MakeTextBox(x, y, ShownOnly, s.Nprec + 2);
    }
    for (int k = 0; k < (io ? 3 : 1); k++) {
      gcvt_text(d.Mask[z][k], s.Nprec, S, sizeof S);
      BoxText(s.MaskBoxL[z][k], S);
    }
    if (io) {
      gcvt_text(d.Mask[z][2], s.Nprec, S, sizeof S);
      BoxText(s.MaskBoxE[z][2], S);
    }
  }
}

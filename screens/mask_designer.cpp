/*
 * Runs a form in which the user edits a mask request row by row and sees at once the zones it
 * gives or the fault that rules it out. MaskDesigner fills a local request from the test, hands
 * its fields to the input routines, then redraws the row and the zone table. Drawing, checking and
 * the final transfer pass the request through Laid, so that they judge the same openings. The test
 * itself changes only in PutIntoTest, which Enter on the last row reaches when CheckMaskRequest
 * finds no fault.
 */
#include "screens/mask_designer.h"

#include <cstdio>

#include "analysis/mask.h"
#include "analysis/mask_design.h"
#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/fields.h"
#include "ui/input.h"
#include "ui/numtext.h"

namespace {

// The values index Labels and Prompts, so the three must keep one order. RowUse stays last:
// DrawFrame labels the rows before it, and the cursor wraps there.
enum Row { RowDiam, RowRoC, RowZones, RowInner, RowUnit, RowUse, Rows };

const char* const Labels[Rows] = {"           Diameter", "Radius of curvature", "    Number of zones",
                                  " First inner radius", "  Measurement units", ""};
const char* const Prompts[Rows] = {
    " Enter the optical diameter of the mirror ",
    " Enter the radius of curvature of the mirror ",
    " Enter the number of zones, 1<N<16 ",
    " Enter the inner radius of zone 1, 0 to open it to the centre ",
    " Select the Measurement Units with the SPACE bar ",
    " Press <enter> to put this mirror and these zones into the test ",
};
const char* const UseText = "Put these zones into the test";

constexpr int FieldX = 370;
int row_y(int row) { return 25 + BoxPitch * row; }

// The request with the openings a card of its diameter gets.
MaskRequest Laid(const MaskRequest& m) {
  // Worked on a copy, so the openings follow the diameter as it stands now and are not kept in the
  // edited request.
  MaskRequest laid = m;
  laid.Opening = DefaultOpening(m.Diam);
  return laid;
}

// What a fault of the request says.
const char* FaultText(MaskFault f) {
  switch (f) {
    case MaskFault::None: return "";
    case MaskFault::Diameter: return " Error: The diameter must be above 0 ";
    case MaskFault::RoC: return " Error: The radius of curvature must be above 0 ";
    case MaskFault::Zones: return " Error: The zones must number 2 to 15 ";
    case MaskFault::FirstInner: return " Error: The first inner radius must lie from 0 to below the edge ";
    case MaskFault::Opening: return " Error: The mirror is too small for its openings ";
    case MaskFault::NoSurface: return " Error: The desired conic does not reach the mirror's edge ";
    case MaskFault::TooLarge: return " Error: These values are too large to compute with ";
    case MaskFault::Crowded: return " Error: The zones are too narrow for the card between them ";
  }
  return "";
}

// The request the designer starts from: the test's mirror and zone count,
// else the suggested one; zone 1 open to the centre.
MaskRequest StartRequest(const TestDescription& d) {
  MaskRequest m;
  m.Diam = d.Diam;
  m.RoC = d.RoC;
  m.Def = d.Def;
  m.Unit = d.Unit;
  m.Zones = d.Nmask >= MinZones && d.Nmask <= MaxZones ? d.Nmask : SuggestedZones(d.Diam, d.Unit);
  m.FirstInner = 0;
  return m;
}

void RowText(const MaskRequest& m, int Nprec, int row, char* S, std::size_t size) {
  switch (row) {
    case RowDiam: gcvt_text(m.Diam, Nprec, S, size); break;
    case RowRoC: gcvt_text(m.RoC, Nprec, S, size); break;
    case RowZones: std::snprintf(S, size, "%d", m.Zones); break;
    case RowInner: gcvt_text(m.FirstInner, Nprec, S, size); break;
    case RowUnit: std::snprintf(S, size, "%s", m.Unit != 0 ? "Inches" : "Millimeters"); break;
    default: std::snprintf(S, size, "%s", UseText); break;
  }
}

box RowBox(int row, BoxColours c, int Nprec) {
  // UseText has 29 characters and "Millimeters" 11. At 8 pixels a character the last row starts at
  // 320 - 116 - 4 = 200, which centres it on x = 320; the other rows share the column FieldX.
  int chars = row == RowUse ? 29 : row == RowUnit ? 11 : row == RowZones ? 2 : Nprec + 2;
  int x = row == RowUse ? 320 - 4 * chars - 4 : FieldX;
  return MakeTextBox(x, row_y(row), c, chars);
}

void ShowRow(const MaskRequest& m, int Nprec, int row, bool current) {
  char S[40];
  RowText(m, Nprec, row, S, sizeof S);
  BoxText(RowBox(row, current ? Editing : AtRest, Nprec), S);
}

// The zones of the request and a perfect mirror's readings, fixed and
// moving source, in the test's unit; or why there are none.
void DrawZones(const MaskRequest& m, int Nprec) {
  // Clears the space below the rows first, since a shorter table or a fault message would leave
  // parts of the old table showing.
  setfillstyle(SolidFill, Black);
  bar(52, 120, 588, 398);
  const MaskRequest laid = Laid(m);
  MaskFault fault = CheckMaskRequest(laid);
  if (fault != MaskFault::None) {
    Message(ErrorStyle, FaultText(fault), 250, 0);
    return;
  }
  TestDescription t;
  DescribeMaskTest(laid, t);
  setcolor(White);
  const char* heads[6] = {"Zone", "Inner", "Outer", "Effective", "Fixed", "Moving"};
  const int x[6] = {92, 156, 236, 316, 412, 492};
  for (int i = 0; i < 6; i++) outtextxy(x[i], 128, heads[i]);
  outtextxy(404, 142, "perfect readings");
  for (int z = 1; z <= t.Nmask; z++) {
    double h = t.Mask[z][2];
    // The last argument picks the source, 0 fixed and 1 moving, in the order of the heads.
    double values[5] = {t.Mask[z][0], t.Mask[z][1], h, PerfectReading(h, m.Def, m.RoC, 0),
                        PerfectReading(h, m.Def, m.RoC, 1)};
    // Zone 1 stands at 157 and zone 15 at 367, above the 398 where the cleared area ends.
    int y = 142 + 15 * z;
    char S[32];
    std::snprintf(S, sizeof S, "%d", z);
    setcolor(White);
    outtextxy(x[0] + 8, y, S);
    for (int i = 0; i < 5; i++) {
      gcvt_text(values[i], Nprec, S, sizeof S);
      setcolor(i < 3 ? Green : Yellow);
      outtextxy(x[i + 1], y, S);
    }
  }
}

void DrawFrame(const MaskRequest& m, const ScreenState& s, int row) {
  cleardevice();
  setcolor(White);
  rectangle(48, 10, 592, 402);
  rectangle(50, 12, 590, 400);
  NamedTitle(" <Alt+M> Mask Designer -- ", s.Fname, TitleLine);
  setcolor(White);
  for (int i = 0; i < RowUse; i++) outtextxy(210, row_y(i) + 4, Labels[i]);
  for (int i = 0; i < Rows; i++) ShowRow(m, s.Nprec, i, i == row);
  DrawZones(m, s.Nprec);
}

// The mirror and the zones into the test; its conic, source and readings
// stay.
void PutIntoTest(const MaskRequest& m, TestDescription& d) {
  TestDescription t;
  DescribeMaskTest(Laid(m), t);
  d.Diam = t.Diam;
  d.RoC = t.RoC;
  d.Unit = t.Unit;
  d.Nmask = t.Nmask;
  d.Mtype2 = 1;
  // Rows beyond the new count are zeroed: going from 12 zones to 8 clears rows 9 to 12.
  for (int z = 1; z <= MaxZones; z++)
    for (int k = 0; k < 3; k++) d.Mask[z][k] = z <= t.Nmask ? t.Mask[z][k] : 0;
  Effective(d);
}

// RowInner is what remains: MaskDesigner handles the count, unit and last rows before it asks for
// a number.
double* NumberOf(MaskRequest& m, int row) {
  return row == RowDiam ? &m.Diam : row == RowRoC ? &m.RoC : &m.FirstInner;
}

}  // namespace

void MaskDesigner(TestDescription& d, ScreenState& s) {
  s.nav.shown = ScreenId::MaskDesigner;
  MaskRequest m = StartRequest(d);
  int row = RowDiam;
  DrawFrame(m, s, row);
  for (;;) {
    Message(PromptStyle, Prompts[row], mesloc, 1);
    ShowRow(m, s.Nprec, row, true);
    Key k;
    if (row == RowZones) {
      int unused = 0;
      k = Input_count(s.nav, RowBox(row, Editing, s.Nprec), &m.Zones, MinZones, MaxZones, 2, &unused);
    } else if (row == RowUnit || row == RowUse) {
      k = read_key(s.nav);
      // Space switches the unit alone; the numbers stay, so a diameter of 200 mm becomes 200 in.
      if (row == RowUnit && k.is(Special::Space)) m.Unit = m.Unit == 0 ? 1 : 0;
    } else {
      double* value = NumberOf(m, row);
      k = Input_double(s.nav, RowBox(row, AtRest, s.Nprec), RowBox(row, Editing, s.Nprec), value, s.Nprec);
    }
    // With a fault, Enter falls through: DrawZones shows the reason and the cursor wraps to the
    // diameter.
    if (row == RowUse && k.is(Special::Enter) && CheckMaskRequest(Laid(m)) == MaskFault::None) {
      PutIntoTest(m, d);
      s.Modified = 1;
      // Set here because this return skips leave_on.
      s.nav.next = ScreenId::Setup;
      return;
    }
    // Drawn at rest before the cursor moves, or the row just left would keep its editing colours.
    ShowRow(m, s.Nprec, row, false);
    DrawZones(m, s.Nprec);
    if (k.is(Special::Enter) || k.is(Motion::Down)) row = row == RowUse ? RowDiam : row + 1;
    if (k.is(Motion::Up)) row = row == RowDiam ? RowUse : row - 1;
    if (s.nav.leave_on(k)) return;
  }
}

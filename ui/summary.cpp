#include "ui/summary.h"

#include <cstdio>

#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/numtext.h"

namespace {

void summary_row(int y, const char* label, int N, const char* value) {
  setcolor(White);
  outtextxy(210, y + 4, label);
  BoxText(MakeTextBox(370, y, {Black, Black, Cyan}, N), value);
}

}  // namespace

void DrawSetupSummary(const TestRecord& t, int top) {
  char S[40];
  std::snprintf(S, sizeof S, "%d", t.Nmask);
  summary_row(top + 20, "    Number of zones", 2, S);
  summary_row(top + 32, "  Measurement units", 11, t.Unit != 0 ? "Inches" : "Millimeters");
  summary_row(top + 44, "       Light Source", 11, t.Moving != 0 ? "Moving" : "Fixed");
  gcvt_text(t.RoC, t.Nprec, S, sizeof S);
  summary_row(top + 56, "Radius of curvature", t.Nprec + 2, S);
  gcvt_text(t.Diam, t.Nprec, S, sizeof S);
  summary_row(top + 68, "           Diameter", t.Nprec + 2, S);
  gcvt_text(t.Def, t.Nprec, S, sizeof S);
  summary_row(top + 80, "Desired Deformation", t.Nprec + 2, S);
}

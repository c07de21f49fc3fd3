/*
 * Turns the setup's values into text and draws each as a labelled row.
 */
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

void DrawSetupSummary(const TestDescription& d, int Nprec, int top) {
  // Shared by the numeric rows: each must be drawn before the next conversion overwrites it.
  char S[40];
  std::snprintf(S, sizeof S, "%d", d.Nmask);
  summary_row(top + 20, "    Number of zones", 2, S);
  // 11 is the length of the longer word, Millimeters.
  summary_row(top + 32, "  Measurement units", 11, d.Unit != 0 ? "Inches" : "Millimeters");
  summary_row(top + 44, "       Light Source", 11, d.Moving != 0 ? "Moving" : "Fixed");
  gcvt_text(d.RoC, Nprec, S, sizeof S);
  // With Nprec 5, -1234.6 takes 7 characters: five digits, sign and point.
  summary_row(top + 56, "Radius of curvature", Nprec + 2, S);
  gcvt_text(d.Diam, Nprec, S, sizeof S);
  summary_row(top + 68, "           Diameter", Nprec + 2, S);
  gcvt_text(d.Def, Nprec, S, sizeof S);
  summary_row(top + 80, "Desired Deformation", Nprec + 2, S);
}

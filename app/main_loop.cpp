#include "app/main_loop.h"

#include "app/bessel.h"
#include "files/load_panel.h"
#include "files/readings_panel.h"
#include "files/recovery.h"
#include "files/report.h"
#include "files/save_panel.h"
#include "files/store.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screens/analysis_screens.h"
#include "setup/setup_panel.h"
#include "setup/zones.h"
#include "ui/box.h"
#include "ui/keys.h"

void Intro() {
  setfillstyle(1, 1);
  setlinestyle(0, 1, 0);
  setcolor(15);
  bar3d(140, 100, 500, 250, 0, 0);
  setcolor(14);
  CenterText(120, "Welcome to Velmar 4.5,");
  CenterText(132, "a Foucault analysis program");
  CenterText(144, "by the Velmar developers");
  setcolor(15);
  CenterText(166, "Updated: 04-06-2001");
  CenterText(186, "Questions, comments, ideas");
  CenterText(198, "and bug reports should be addressed to:");
  CenterText(220, "the project, see its README.md");
  Message(PromptStyle, " Press any key to continue ", mesloc, 1);
  // The whole key is read, so that an extended key leaves no scan code
  // behind for the load panel.
  int m, s, f, esc;
  key(&m, &s, &f, &esc);
}

// Starts the display: 640 x 480 in 16 colours, cleared to black.
void init_graph() { initgraph(); }

namespace {

void StartUp(TestRecord& t) {
  RemoveStaleTempFiles();
  LoadBessel(t);
  t.Fname[0] = 0;
  t.Nprec = 5;
  t.function = 1;
  init_graph();
  Intro();
  t.Modified = 0;
}

// While the mask check fails, every screen but the load panel leads back to
// the setup panel, which shows the error.
void CheckMask(TestRecord& t) {
  if (t.special == SpEsc) return;
  for (;;) {
    int code = MaskError(t);
    if (code > 0 && t.function != 1) SetupPanel(t, code);
    if (code == 0 || t.function == 1 || t.special == SpEsc) return;
  }
}

// A screen that returns with a higher number is followed by that screen in
// the same pass; a lower one is reached through the next pass.
void ShowScreens(TestRecord& t) {
  if (t.function == 3) KEPanel(t);
  if (t.function == 4) Surface_analysis(t);
  if (t.function == 5) Transverse_analysis(t);
  if (t.function == 6) Spot_analysis(t);
  if (t.function == 7) Spot_v(t);
  if (t.function == 8) PrintRes(t);
}

void RunScreens(TestRecord& t) {
  int Done = 0;
  while (!Done) {
    if (t.function == 1) LoadPanel(t);
    if (t.special == SpEsc) t.Modified = 0;  // Esc in the load panel ends without saving
    if (t.function == 2) SetupPanel(t, 0);
    CheckMask(t);
    ShowScreens(t);
    if (t.function > 7) t.function = t.CurFun;
    if (t.special == SpEsc) Done = 1;
    if (Done || t.function == 1) {
      t.CurFun = t.function;  // the save panel's keys must not change the next screen
      SaveFile(t);
      t.function = t.CurFun;
    }
  }
}

// An end asked for while a screen waited: after a close the save step runs
// as after Esc, and asks where it must; after a signal or a lost display
// nobody is there to ask, and a changed test becomes a recovery copy.  A
// close is answered once the program has ended, so that a program run again
// in the same process starts without it.
void EndOnRequest(TestRecord& t) {
  if (end_request() == EndRequest::Close) {
    withdraw_close();
    SaveBeforeClosing(t);
    withdraw_close();
  } else {
    KeepUnsaved(t);
  }
}

}  // namespace

void RunVelmar(TestRecord& t) {
  try {
    StartUp(t);
    RunScreens(t);
  } catch (const EndRequested&) {
    EndOnRequest(t);
  }
  closegraph();
}

#include "app/main_loop.h"

#include "analysis/mask.h"
#include "app/bessel.h"
#include "app/window_link.h"
#include "files/load_panel.h"
#include "files/recovery.h"
#include "files/report.h"
#include "files/save_panel.h"
#include "files/store.h"
#include "panels/readings_panel.h"
#include "panels/setup_panel.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screens/analysis_screens.h"
#include "screens/spot_rings.h"
#include "ui/box.h"
#include "ui/keys.h"
#include "ui/view.h"

void Intro() {
  enter_view(View::Intro);
  setfillstyle(SolidFill, Blue);
  setlinestyle(SolidLine, 1, 0);
  setcolor(White);
  bar3d(140, 100, 500, 250, 0, 0);
  setcolor(Yellow);
  CenterText(120, "Welcome to Velmar 4.5,");
  CenterText(132, "a Foucault analysis program");
  CenterText(144, "by the Velmar developers");
  setcolor(White);
  CenterText(166, "Updated: 04-06-2001");
  CenterText(186, "Questions, comments, ideas");
  CenterText(198, "and bug reports should be addressed to:");
  CenterText(220, "the project, see its README.md");
  // The whole key is read, so that an extended key leaves no scan code
  // behind for the load panel.
  PressAnyKey(PromptStyle, " Press any key to continue ", mesloc);
}

namespace {

void StartUp(TestRecord& t) {
  RemoveStaleTempFiles();
  spot_rand_reset();  // every run draws the same star images
  LoadBessel(t);
  t.Fname[0] = 0;
  t.Nprec = 5;
  t.function = ScreenLoad;
  initgraph();  // 640 x 480 in 16 colours, cleared to black
  Intro();
  t.Modified = 0;
}

// While the mask check fails, every screen but the load panel leads back to
// the setup panel, which shows the error.
void CheckMask(TestRecord& t) {
  if (t.special == SpEsc) return;
  for (;;) {
    Effective(t);
    int code = MaskError(t);
    if (code != MaskValid && t.function != ScreenLoad) SetupPanel(t, code);
    if (code == MaskValid || t.function == ScreenLoad || t.special == SpEsc) return;
  }
}

// A screen that returns with a higher number is followed by that screen in
// the same pass; a lower one is reached through the next pass.  The readings
// panel leaves a description that passed the check, but for its readings.
void ShowScreens(TestRecord& t) {
  if (t.function == ScreenReadings) {
    KEPanel(t);
    CheckMask(t);  // readings may be what no mirror can have
  }
  if (t.function == ScreenSurface) Surface_analysis(t);
  if (t.function == ScreenTransverse) Transverse_analysis(t);
  if (t.function == ScreenDiffraction) Spot_analysis(t);
  if (t.function == ScreenStars) Spot_v(t);
  if (t.function == ScreenReport) PrintRes(t);
}

void RunScreens(TestRecord& t) {
  int Done = 0;
  while (!Done) {
    if (t.function == ScreenLoad) LoadPanel(t);
    if (t.special == SpEsc) t.Modified = 0;  // Esc in the load panel ends without saving
    if (t.function == ScreenSetup) SetupPanel(t, MaskValid);
    CheckMask(t);
    ShowScreens(t);
    if (t.function > ScreenStars) t.function = t.CurFun;
    if (t.special == SpEsc) Done = 1;
    if (Done || t.function == ScreenLoad) {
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

void RunVelmar(TestRecord& t, const char* test) {
  WindowLink window(t);
  try {
    StartUp(t);
    if (test != nullptr) OpenTest(t, test);
    RunScreens(t);
  } catch (const EndRequested&) {
    EndOnRequest(t);
  }
  closegraph();
}

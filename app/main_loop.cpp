#include "app/main_loop.h"

#include "app/bessel.h"
#include "app/screens.h"
#include "app/window_link.h"
#include "files/load_panel.h"
#include "files/recovery.h"
#include "files/recovery_offer.h"
#include "files/save_panel.h"
#include "files/store.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/box.h"
#include "ui/input.h"

void Intro(Navigation& nav) {
  nav.shown = ScreenId::Intro;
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
  PressAnyKey(nav, PromptStyle, " Press any key to continue ", mesloc);
}

namespace {

void StartUp(Session& s) {
  RemoveStaleTempFiles();
  s.screen.stars = SpotRand{};  // every run draws the same star images
  LoadBessel(s.reduction);
  s.screen.Fname[0] = 0;
  s.screen.Nprec = 5;
  s.screen.nav = Navigation{ScreenId::Intro, ScreenId::Load, ScreenTable()};
  initgraph();  // 640 x 480 in 16 colours, cleared to black
  Intro(s.screen.nav);
  s.screen.Modified = 0;
}

// Each screen leaves nav.next set to the screen to show after it.  A
// changed test is saved (or declined) before the load panel and before the
// end.
void RunScreens(Session& s) {
  Navigation& nav = s.screen.nav;
  for (;;) {
    if (nav.next == ScreenId::Exit || nav.next == ScreenId::Load) SaveFile(s.test, s.screen);
    if (nav.next == ScreenId::Exit) return;
    const ScreenRow* row = nullptr;
    for (const ScreenRow& r : nav.screens)
      if (r.id == nav.next) row = &r;
    if (row == nullptr) {
      nav.next = ScreenId::Exit;  // no screen of that name: end as after Esc
      continue;
    }
    row->run(s);
  }
}

// An end asked for while a screen waited: after a close the save step runs
// as after Esc, and asks where it must; after a signal or a lost display
// nobody is there to ask, and a changed test becomes a recovery copy.  A
// close is answered once the program has ended, so that a program run again
// in the same process starts without it.
void EndOnRequest(Session& s) {
  if (end_request() == EndRequest::Close) {
    withdraw_close();
    SaveBeforeClosing(s.test, s.screen);
    withdraw_close();
  } else {
    KeepUnsaved(s.test, s.screen);
  }
}

}  // namespace

void RunVelmar(Session& s, const char* test, StartOffer offer) {
  WindowLink window(s.screen);
  try {
    StartUp(s);
    if (offer == StartOffer::RecoveryCopies) OfferRecoveryCopies(s.screen.nav);
    if (test != nullptr) OpenTest(s.test, s.screen, s.folder, test);
    RunScreens(s);
  } catch (const EndRequested&) {
    EndOnRequest(s);
  }
  closegraph();
}

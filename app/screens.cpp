// The one table of screens: a key of the table, pressed on a screen with a
// key menu, leads to its screen, which the function of its row shows.
//
// A new screen beside the specified ones is an entry of ScreenId
// (core/screen.h) and a row here: its key, an extended key that no
// specified screen takes (Alt with a letter: extended_key(alt_scan('v')); F11), and a
// function that shows it with the parts of the session it uses and returns
// with screen.nav.next set (Navigation::leave_on).  F1..F8 and Esc then
// lead from it as from any screen; its help page is its entry in
// ui/help_pages.cpp.
#include "app/screens.h"

#include "analysis/mask.h"
#include "app/photo_series.h"
#include "core/session.h"
#include "files/load_panel.h"
#include "files/report.h"
#include "panels/readings_panel.h"
#include "panels/setup_panel.h"
#include "platform/pc_keys.h"
#include "screens/analysis_screens.h"
#include "screens/mask_designer.h"
#include "screens/conic_screen.h"
#include "screens/photos_screen.h"
#include "screens/view_screen.h"
#include "ui/keys.h"

namespace {

// While the mask check fails, every screen but the load panel leads back to
// the setup panel, which shows the error.
void CheckMask(TestDescription& d, ScreenState& s) {
  if (s.nav.next == ScreenId::Exit) return;
  for (;;) {
    Effective(d);
    MaskCode code = MaskError(d);
    if (code == MaskValid || s.nav.next == ScreenId::Load) return;
    SetupPanel(d, s, code);
    if (s.nav.next == ScreenId::Load || s.nav.next == ScreenId::Exit) return;
  }
}

void Load(Session& s) { LoadPanel(s.test, s.screen, s.folder); }

// The setup panel shows the error of a mask that failed the check only
// once it is left.
void Setup(Session& s) {
  SetupPanel(s.test, s.screen, MaskValid);
  CheckMask(s.test, s.screen);
}

// Readings may be what no mirror can have.
void Readings(Session& s) {
  KEPanel(s.test, s.reduction, s.screen);
  CheckMask(s.test, s.screen);
}

void Surface(Session& s) { Surface_analysis(s.test, s.reduction, s.screen); }
void Transverse(Session& s) { Transverse_analysis(s.test, s.reduction, s.screen); }
void Diffraction(Session& s) { Spot_analysis(s.test, s.reduction, s.screen); }
void Stars(Session& s) { Spot_v(s.test, s.reduction, s.screen); }
void Conic(Session& s) { Conic_analysis(s.test, s.reduction, s.screen, ConicChoice{}); }
void Views(Session& s) { ViewScreen(s.test, s.screen); }
void Designer(Session& s) { MaskDesigner(s.test, s.screen); }
void Photos(Session& s) { PhotosScreen(s.test, s.screen, PhotoSeriesAtHand()); }

// The report changes no screen: the one shown is drawn again.
void Report(Session& s) {
  PrintRes(s.test, s.reduction, s.screen);
  s.screen.nav.next = s.screen.nav.shown;
}

constexpr ScreenRow Screens[] = {
    {ScreenId::Load, function_key(1), Load},
    {ScreenId::Setup, function_key(2), Setup},
    {ScreenId::Readings, function_key(3), Readings},
    {ScreenId::Surface, function_key(4), Surface},
    {ScreenId::Transverse, function_key(5), Transverse},
    {ScreenId::Diffraction, function_key(6), Diffraction},
    {ScreenId::Stars, function_key(7), Stars},
    {ScreenId::Report, function_key(8), Report},
    {ScreenId::Conic, extended_key(alt_scan('c')), Conic},
    {ScreenId::Views, extended_key(alt_scan('v')), Views},
    {ScreenId::MaskDesigner, extended_key(alt_scan('m')), Designer},
    {ScreenId::Photos, extended_key(alt_scan('p')), Photos},
};

}  // namespace

std::span<const ScreenRow> ScreenTable() { return Screens; }

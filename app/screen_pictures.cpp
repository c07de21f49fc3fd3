/*
 * Draws a screen without a user by running its ordinary interactive function on a fixed list of
 * keys. KeysOf turns the typed texts into steps, script_backend_start takes them, and Enter calls
 * the function of the screen. That function ends by the KeysExhausted exception once the list has
 * run out, with its picture standing. The script and the table of screens must be in place before
 * Enter runs.
 */
#include "app/screen_pictures.h"

#include <vector>

#include "analysis/mask.h"
#include "app/screens.h"
#include "panels/readings_panel.h"
#include "panels/setup_panel.h"
#include "platform/backend_script.h"
#include "platform/pc_keys.h"
#include "screens/analysis_screens.h"

namespace {

struct Keys {
  std::vector<ScriptStep> steps;

  void text(const std::string& s) {
    for (char c : s) steps.push_back({static_cast<unsigned char>(c), ""});
  }
  void enter() { steps.push_back({ByteEnter, ""}); }
  void right() {
    // An extended key is two bytes, a zero and then its scan code, so both steps must stay
    // together and in this order.
    steps.push_back({0, ""});
    steps.push_back({scan::Right, ""});
  }
};

Keys KeysOf(ScreenId screen, const ScreenTyping& typing) {
  Keys k;
  bool obstruction = !typing.obstruction.empty() &&
                     (screen == ScreenId::Diffraction || screen == ScreenId::Stars);
  k.text(typing.offset);
  if (obstruction) {
    k.right();
    k.text(typing.obstruction);
    k.enter();
  } else if (!typing.offset.empty()) {
    k.enter();
  }
  return k;
}

void Enter(Session& t, ScreenId screen, const ScreenTyping& typing) {
  switch (screen) {
    case ScreenId::Setup: SetupPanel(t.test, t.screen, MaskValid); break;
    case ScreenId::Readings: KEPanel(t.test, t.reduction, t.screen); break;
    case ScreenId::Surface: Surface_analysis(t.test, t.reduction, t.screen); break;
    case ScreenId::Transverse: Transverse_analysis(t.test, t.reduction, t.screen); break;
    case ScreenId::Diffraction: Spot_analysis(t.test, t.reduction, t.screen); break;
    case ScreenId::Stars:
      t.screen.stars = SpotRand{};  // the star images of the first visit of a session
      Spot_v(t.test, t.reduction, t.screen);
      break;
    case ScreenId::Conic: Conic_analysis(t.test, t.reduction, t.screen, typing.conic); break;
    default: break;
  }
}

}  // namespace

void DrawScreen(Session& t, ScreenId screen, const ScreenTyping& typing) {
  // These three screens get an empty script, so typing meant for the analysis screens does not
  // reach them; Conic takes typing.conic through Enter instead.
  bool typed = screen != ScreenId::Setup && screen != ScreenId::Readings && screen != ScreenId::Conic;
  script_backend_start(KeysOf(screen, typed ? typing : ScreenTyping{}).steps);
  t.screen.nav.screens = ScreenTable();
  try {
    Enter(t, screen, typing);
  } catch (const KeysExhausted&) {
    // The screen waits for the next key: the picture is complete.
  }
}

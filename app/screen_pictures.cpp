#include "app/screen_pictures.h"

#include <vector>

#include "analysis/mask.h"
#include "core/screen.h"
#include "panels/readings_panel.h"
#include "panels/setup_panel.h"
#include "platform/backend_script.h"
#include "platform/pc_keys.h"
#include "screens/analysis_screens.h"
#include "screens/spot_rings.h"

namespace {

struct Keys {
  std::vector<ScriptStep> steps;

  void text(const std::string& s) {
    for (char c : s) steps.push_back({static_cast<unsigned char>(c), ""});
  }
  void enter() { steps.push_back({ByteEnter, ""}); }
  void right() {
    steps.push_back({0, ""});
    steps.push_back({scan::Right, ""});
  }
};

Keys KeysOf(int screen, const ScreenTyping& typing) {
  Keys k;
  bool obstruction = !typing.obstruction.empty() &&
                     (screen == ScreenDiffraction || screen == ScreenStars);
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

void Enter(TestRecord& t, int screen) {
  switch (screen) {
    case ScreenSetup: SetupPanel(t, MaskValid); break;
    case ScreenReadings: KEPanel(t); break;
    case ScreenSurface: Surface_analysis(t); break;
    case ScreenTransverse: Transverse_analysis(t); break;
    case ScreenDiffraction: Spot_analysis(t); break;
    case ScreenStars:
      spot_rand_reset();  // the star images of the first visit of a session
      Spot_v(t);
      break;
  }
}

}  // namespace

void DrawScreen(TestRecord& t, int screen, const ScreenTyping& typing) {
  bool analysis = screen >= ScreenSurface;
  script_backend_start(KeysOf(screen, analysis ? typing : ScreenTyping{}).steps);
  t.function = screen;
  try {
    Enter(t, screen);
  } catch (const KeysExhausted&) {
    // The screen waits for the next key: the picture is complete.
  }
}

#include "ui/view.h"

#include "core/screen.h"

namespace {

View shown = View::Intro;

}  // namespace

void enter_view(View v) { shown = v; }

View current_view() { return shown; }

View screen_view(int number) {
  switch (number) {
    case ScreenLoad: return View::Load;
    case ScreenSetup: return View::Setup;
    case ScreenReadings: return View::Readings;
    case ScreenSurface: return View::Surface;
    case ScreenTransverse: return View::Transverse;
    case ScreenDiffraction: return View::Diffraction;
    case ScreenStars: return View::Stars;
  }
  return View::Intro;
}

bool view_has_menu(View v) {
  return v == View::Setup || v == View::Readings || view_steps_offset(v);
}

bool view_steps_offset(View v) {
  return v == View::Surface || v == View::Transverse || v == View::Diffraction ||
         v == View::Stars;
}

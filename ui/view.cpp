/*
 * Keeps the current screen in one variable, Intro until enter_view changes it.
 */
#include "ui/view.h"

namespace {

ScreenId shown = ScreenId::Intro;

}  // namespace

void enter_view(ScreenId v) { shown = v; }

ScreenId current_view() { return shown; }

bool view_has_menu(ScreenId v) {
  // A screen added to view_steps_offset gets the menu as well.
  return v == ScreenId::Setup || v == ScreenId::Readings || view_steps_offset(v);
}

bool view_steps_offset(ScreenId v) {
  return v == ScreenId::Surface || v == ScreenId::Transverse || v == ScreenId::Diffraction ||
         v == ScreenId::Stars;
}

#include "ui/view.h"

namespace {

View shown = View::Intro;

}  // namespace

void enter_view(View v) { shown = v; }

View current_view() { return shown; }

View screen_view(int number) {
  static constexpr View ByNumber[] = {View::Load,       View::Setup,       View::Readings,
                                      View::Surface,    View::Transverse,  View::Diffraction,
                                      View::Stars};
  if (number < 1 || number > 7) return View::Intro;
  return ByNumber[number - 1];
}

bool view_has_menu(View v) {
  return v == View::Setup || v == View::Readings || view_steps_offset(v);
}

bool view_steps_offset(View v) {
  return v == View::Surface || v == View::Transverse || v == View::Diffraction ||
         v == View::Stars;
}

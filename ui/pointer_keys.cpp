#include "ui/pointer_keys.h"

#include "platform/pc_keys.h"
#include "ui/box.h"
#include "ui/view.h"

KeyBytes ClickKey(int x, int y) {
  if (!view_has_menu(current_view())) return {};
  return MenuKeyAt(x, y);
}

KeyBytes WheelKey(int direction) {
  if (direction == 0 || !view_steps_offset(current_view())) return {};
  return KeyBytes{2, {0, static_cast<unsigned char>(direction > 0 ? scan::Up : scan::Down)}};
}

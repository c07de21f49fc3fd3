/*
 * Turns mouse input into key bytes, empty where the screen takes none.
 */
#include "ui/pointer_keys.h"

#include "platform/pc_keys.h"
#include "ui/box.h"

KeyBytes ClickKey(const Navigation& nav, int x, int y) {
  if (!has_key_menu(nav.shown)) return {};
  return MenuKeyAt(x, y);
}

KeyBytes WheelKey(const Navigation& nav, int direction) {
  if (direction == 0 || !steps_offset(nav.shown)) return {};
  // A zero byte marks an extended key.
  return KeyBytes{2, {0, static_cast<unsigned char>(direction > 0 ? scan::Up : scan::Down)}};
}

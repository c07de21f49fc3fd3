#include "platform/keyboard.h"

namespace {
const Backend* active = nullptr;
}

void set_backend(const Backend* backend) { active = backend; }

// Without a backend there is nobody to ask: every wait answers Esc.
int getch() {
  if (!active) return 27;
  active->present();
  return active->next_byte();
}

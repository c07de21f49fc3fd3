// Velmar in a window: the program as the user runs it.
#include <cstdio>

#include "app/main_loop.h"
#include "app/signals.h"
#include "core/record.h"
#include "platform/backend_sdl2.h"
#include "platform/keyboard.h"

int main() {
  CatchEndSignals();
  const Backend* window = sdl2_open();
  if (window == nullptr) {
    std::fputs("velmar: no display found; velmar-replay runs without one.\n", stderr);
    return 1;
  }
  set_backend(window);
  static TestRecord t;
  RunVelmar(t);
  sdl2_close();
  return EndStatus();
}

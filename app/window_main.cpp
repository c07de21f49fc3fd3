// velmar-window [TEST.vlm]: Velmar in a window, in the current folder, with
// the test file TEST.vlm of that folder opened after the intro.  The
// command line (app/velmar_main.cpp) execs it once it has found the folder
// and the test, so that only the window loads the window's libraries.
#include <cstdio>

#include "app/main_loop.h"
#include "app/signals.h"
#include "core/session.h"
#include "platform/backend_sdl2.h"
#include "platform/keyboard.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs("usage: velmar-window [TEST.vlm] (velmar starts it)\n", stderr);
    return 2;
  }
  CatchEndSignals();
  const Backend* window = sdl2_open();
  if (window == nullptr) {
    std::fputs("velmar: no display found; velmar-replay runs without one.\n", stderr);
    return 1;
  }
  set_backend(window);
  static Session s;
  RunVelmar(s, argc == 2 ? argv[1] : nullptr);
  sdl2_close();
  return EndStatus();
}

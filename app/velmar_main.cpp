// Velmar in a window: the program as the user runs it, and its subcommands.
#include <cstdio>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "app/signals.h"
#include "core/session.h"
#include "platform/backend_sdl2.h"
#include "platform/keyboard.h"

namespace {

int run_window(const char* test) {
  CatchEndSignals();
  const Backend* window = sdl2_open();
  if (window == nullptr) {
    std::fputs("velmar: no display found; velmar-replay runs without one.\n", stderr);
    return 1;
  }
  set_backend(window);
  static Session s;
  RunVelmar(s, test);
  sdl2_close();
  return EndStatus();
}

}  // namespace

int main(int argc, char** argv) { return run_command_line(argc, argv, run_window); }

// Prints, one per line, every byte that getch gives in the real window, until
// it has given Esc (27) twice or a close request ends the wait ("close").
// Driven by tests/shell/window_keys.sh.
#include <cstdio>

#include "platform/backend_sdl2.h"
#include "platform/keyboard.h"

int main() {
  const Backend* window = sdl2_open();
  if (window == nullptr) {
    std::fputs("no display\n", stderr);
    return 1;
  }
  set_backend(window);
  std::puts("ready");
  std::fflush(stdout);
  try {
    for (int escapes = 0; escapes < 2;) {
      int b = getch();
      if (b == 27) ++escapes;
      std::printf("%d\n", b);
      std::fflush(stdout);
    }
  } catch (const EndRequested&) {
    std::puts("close");
  }
  sdl2_close();
  return 0;
}

// Velmar in a window: the program as the user runs it.
#include <cstdio>
#include <cstring>

#include "app/desktop_folder.h"
#include "app/main_loop.h"
#include "core/record.h"
#include "platform/backend_sdl2.h"
#include "platform/keyboard.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], DesktopFlag) == 0 && !EnterDesktopFolder()) return 1;
  const Backend* window = sdl2_open();
  if (window == nullptr) {
    std::fputs("velmar: no display found; velmar-replay runs without one.\n", stderr);
    return 1;
  }
  set_backend(window);
  static TestRecord t;
  RunVelmar(t);
  sdl2_close();
  return 0;
}

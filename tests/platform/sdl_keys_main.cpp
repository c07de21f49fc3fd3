// Prints, one per line, every key that getch gives in the real window, by
// the name a replay script gives it ("F1", "S-F1", "Enter", "\"a\""), until
// it has given Esc twice or a close request ends the wait ("close").
// Driven by tests/shell/window_keys.sh.
#include <cstdio>
#include <vector>

#include "platform/backend_sdl2.h"
#include "platform/keyboard.h"
#include "platform/pc_keys.h"
#include "tests/support/key_names.h"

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
      std::vector<int> bytes = {getch()};
      if (bytes[0] == 0) bytes.push_back(getch());
      if (bytes[0] == ByteEsc) ++escapes;
      std::printf("%s\n", key_names(bytes)[0].c_str());
      std::fflush(stdout);
    }
  } catch (const EndRequested&) {
    std::puts("close");
  }
  sdl2_close();
  return 0;
}

// Prints, one per line, every byte that getch gives on the page, until it has
// given Esc (27) twice.  Driven by tests/web/keys.test.mjs.
#include <cstdio>

#include "platform/backend_web.h"
#include "platform/keyboard.h"

int main() {
  set_backend(web_open());
  for (int escapes = 0; escapes < 2;) {
    int b = getch();
    if (b == 27) ++escapes;
    std::printf("%d\n", b);
    std::fflush(stdout);
  }
  web_close();
  return 0;
}

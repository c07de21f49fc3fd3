// Velmar in a browser page: the program on the page's canvas, working in the
// folder that the page names as the first argument and keeps in the
// browser's storage.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "app/main_loop.h"
#include "core/session.h"
#include "platform/backend_web.h"
#include "platform/keyboard.h"

int main(int argc, char** argv) {
  // Files are created readable and writable by their owner, as on a
  // desktop system; the runtime starts with every permission masked.
  umask(022);
  if (argc < 2 || chdir(argv[1]) != 0) {
    std::fputs("velmar: the page gave no working folder\n", stderr);
    return 1;
  }
  set_backend(web_open());
  static Session s;
  web_guard_unsaved(&s.screen.Modified);
  RunVelmar(s);
  web_close();
  return 0;
}

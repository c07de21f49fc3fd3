// Velmar in a browser page: the program on the page's canvas, working in the
// folder that the page names as the first argument and keeps in the
// browser's storage.
#include <emscripten/emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/main_loop.h"
#include "app/web_session.h"
#include "core/session.h"
#include "files/recovery.h"
#include "files/testfile.h"
#include "platform/backend_web.h"
#include "platform/keyboard.h"

namespace {

Session* in_hand = nullptr;  // the test of the running program
std::string unsaved_text;

}  // namespace

Session* WebSession() { return in_hand; }

// The page asks these when it may be closed or put away (a phone's page may
// be ended unseen): the text of the test in hand while it has changes that
// are not in its file, "" otherwise; and to keep those changes as a recovery
// copy, as a declined save does (1 when one was written).
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_unsaved_text() {
  unsaved_text = in_hand != nullptr && in_hand->screen.Modified == 1 ? TestFileText(in_hand->test) : "";
  return unsaved_text.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE int web_keep_unsaved() {
  return in_hand != nullptr && KeepUnsaved(in_hand->test, in_hand->screen) ? 1 : 0;
}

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
  in_hand = &s;
  web_guard_unsaved(&s.screen.Modified);
  // The page offers the recovery copies itself, beside their list
  // (web/versions.js).
  RunVelmar(s, nullptr, StartOffer::None);
  in_hand = nullptr;
  web_close();
  return 0;
}

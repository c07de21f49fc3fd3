/*
 * Waits for keys on behalf of the screens, answering the help key inside the loop so that callers
 * never receive it.
 */
#include "ui/input.h"

#include "ui/box.h"
#include "ui/help.h"
#include "ui/keys.h"

Key read_key(Navigation& nav) {
  for (;;) {
    Key k = next_key();
    if (!is_help_key(k)) return k;
    ShowHelp(nav);
  }
}

void PressAnyKey(Navigation& nav, MessageStyle style, const char* S, int yloc) {
  Message(style, S, yloc, 1);
  read_key(nav);
}

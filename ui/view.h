// The view: which of the program's screens the user is looking at.
//
// Each screen names itself when it draws; the help key, the clicks on the
// key menu and the mouse wheel then do what that screen's keys would.
#pragma once

#include "core/screen.h"

void enter_view(ScreenId v);
ScreenId current_view();

// True for the screens that draw the key menu at the bottom.
bool view_has_menu(ScreenId v);

// True for the analysis screens, whose Up and Down step the focus offset.
bool view_steps_offset(ScreenId v);

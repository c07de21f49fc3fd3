// The view: which of the program's screens the user is looking at.
//
// Each screen names itself when it draws; the help key, the clicks on the
// key menu and the mouse wheel then do what that screen's keys would.
#pragma once

enum class View {
  Intro,
  Load,         // F1
  Setup,        // F2
  Readings,     // F3
  Surface,      // F4
  Transverse,   // F5
  Diffraction,  // F6
  Stars,        // F7
  Save,         // the save panel
  Help,         // a help page over any of them
};

void enter_view(View v);
View current_view();

// The view of a screen chosen by a function key, ScreenLoad..ScreenStars.
View screen_view(int number);

// True for the screens that draw the key menu at the bottom.
bool view_has_menu(View v);

// True for the analysis screens, whose Up and Down step the focus offset.
bool view_steps_offset(View v);

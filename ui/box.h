// Boxes, centred text, one-line messages and the key menu.
#pragma once

#include <cstddef>

#include "core/record.h"
#include "platform/graphics.h"
#include "platform/window.h"

// The colours of a text box.
struct BoxColours {
  int b;  // fill
  int f;  // frame
  int t;  // text
};

constexpr BoxColours AtRest = {Black, Black, Green};   // a field not being edited
constexpr BoxColours Editing = {Blue, Magenta, Cyan};  // the field being edited
constexpr BoxColours ShownOnly = {Black, Black, White}; // a value shown, not edited

// A box for N characters at (x1, y1).  Boxes stacked in a column stand
// BoxPitch rows apart.
constexpr int BoxPitch = 15;
box MakeTextBox(int x1, int y1, BoxColours c, int N);
void DrawBox(box B);
void BoxText(box B, const char* S);
void CenterText(int y, const char* S);

// The rows the screens share.
constexpr int TitleLine = 4;     // the title box at the top of a screen
constexpr int BottomLine = 456;  // the key menu's first line; a help page's foot

// Message styles.
enum MessageStyle {
  PromptStyle,  // blue box, white frame, yellow text
  PlainStyle,   // blue box, white frame, white text
  ErrorStyle,   // red box, white frame, white text
  TitleStyle,   // dark grey box, white frame, white text
  EraseOnly,    // only the erase of the line
};

void Message(MessageStyle style, const char* S, int yloc, int erase);

// A panel title: prefix, the test's name and a space, in the title style at
// yloc; a name that would run off the screen is shortened in its middle.
void NamedTitle(const char* prefix, const char* name, int yloc);

// `name` as it fits in `width` characters: whole when it fits, else its
// beginning and its end joined by '~'.  `out` holds at least width + 1.
void ShortName(const char* name, int width, char* out, std::size_t size);

// The key menu: two light grey lines at the bottom of the setup, readings
// and analysis screens, entries like "<F4>-Surface Error" parted by two
// spaces.
void Menu();

// The key that the menu entry under (x, y) names: "<ESC>" Esc, "<Fn>" the
// function key n; no key between or off the entries.
KeyBytes MenuKeyAt(int x, int y);

// Boxes, centred text, one-line messages and the key menu.
#pragma once

#include <cstddef>

#include "core/record.h"

box MakeTextBox(int x1, int y1, int b, int f, int t, int N);
void DrawBox(box B);
void BoxText(box B, const char* S);
void ClearBox(int x1, int y1, int x2, int y2);
void CenterText(int y, const char* S);

// Message styles.
constexpr int PromptStyle = 0;  // blue box, white frame, yellow text
constexpr int PlainStyle = 1;   // blue box, white frame, white text
constexpr int ErrorStyle = 2;   // red box, white frame, white text
constexpr int TitleStyle = 3;   // dark grey box, white frame, white text
constexpr int EraseOnly = 4;    // only the erase of the line

void Message(int H_L, const char* S, int yloc, int erase);

// A panel title: prefix, the test's name and a space, in the title style at
// yloc; a name that would run off the screen is shortened in its middle.
void NamedTitle(const char* prefix, const char* name, int yloc);

// `name` as it fits in `width` characters: whole when it fits, else its
// beginning and its end joined by '~'.  `out` holds at least width + 1.
void ShortName(const char* name, int width, char* out, std::size_t size);
void Menu();

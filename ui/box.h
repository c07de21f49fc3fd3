// Boxes, centred text, one-line messages and the key menu.
#pragma once

#include "app/record.h"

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
void Menu();

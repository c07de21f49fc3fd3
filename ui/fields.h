// The field editors: a number or a short text edited inside a box.
//
// Both return the key that ended the edit: Enter, an arrow key, or a key
// that leaves the screen (Esc, a function key, the key of a screen in
// `nav`).  F12 shows the help of nav.shown and the edit goes on.
#pragma once

#include <cstdint>

#include "core/record.h"
#include "platform/graphics.h"
#include "ui/numtext.h"

// Edits *x in box B and shows the final value, N significant digits, in B1.
// A text that is not wholly a finite number (read_typed_number) cannot be
// left: the prompt line says why, and the text stays to be mended.
Key Input_double(Navigation& nav, box B1, box B, double* x, int N);

// The prompt line of a field whose typed text may be refused: a refusal
// says why over the prompt, and the line the field found comes back once
// a text is taken, so that a mended value leaves the screen as a value
// typed right the first time.
class RefusalLine {
 public:
  // Shows why `text` was refused; the line as it was is kept the first time.
  void refuse(Refusal why, const char* text);
  // Puts back the line as it was before the first refusal, if any.
  void taken();

 private:
  static constexpr int Rows = 15;  // a message box's height
  bool kept_ = false;
  std::uint8_t line_[Rows][ScreenW];
};

// Edits the count *n in box B (`digits` characters) until a text that is
// wholly a whole number from lo to hi ends the edit.  A text that is not
// one is refused with its reason on the prompt line and stays to be
// mended; a count out of range is refused silently (the prompt says the
// range) and the field shows *n again.  *modified is set to 1 as soon as
// a text that ends an edit, taken or not, reads (as atol) other than *n.
Key Input_count(Navigation& nav, box B, int* n, int lo, int hi, int digits, int* modified);

// Edits the text S in place in box B, at most N characters; a text longer
// than the box shows its end.
Key Input_string(Navigation& nav, box B, char* S, int N);

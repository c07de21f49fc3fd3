#include "ui/fields.h"

#include <cstring>

#include "ui/box.h"
#include "ui/input.h"
#include "ui/numtext.h"

namespace {

// The keys that end an edit: those that leave the screen, an arrow, Enter.
bool ends_edit(const Navigation& nav, Key k) {
  return nav.leaves(k) || k.is(Motion::Up) || k.is(Motion::Down) || k.is(Motion::Left) ||
         k.is(Motion::Right) || k.is(Special::Enter);
}

// Room for the text of a number field.
constexpr int NumberText = 80;

void remove_at(char* S, int pos) {
  int len = static_cast<int>(std::strlen(S));
  if (pos < len) std::memmove(S + pos, S + pos + 1, static_cast<std::size_t>(len - pos));
}

// The first character typed into a field replaces the text it showed.
void replace_text(char* S, unsigned char c, int* pos, int* first) {
  S[0] = static_cast<char>(c);
  S[1] = 0;
  *pos = 1;
  *first = 0;
}

}  // namespace

// The text holds at most N + 2 characters: once full, each further typed
// character replaces the last one.  The field is left only with a number.
Key Input_double(Navigation& nav, box B1, box B, double* x, int N) {
  char S[NumberText];
  gcvt_text(*x, N, S, sizeof S);
  int limit = N + 1 < int(sizeof S) - 2 ? N + 1 : int(sizeof S) - 2;
  int pos = 0, first = 1;
  Key k;
  BoxText(B, S);
  for (;;) {
    k = read_key(nav);
    unsigned char c = static_cast<unsigned char>(k.code);
    int len = static_cast<int>(std::strlen(S));
    if (k.typed()) {
      if (first) {
        replace_text(S, c, &pos, &first);
      } else {
        S[pos] = static_cast<char>(c);
        if (pos == len) S[pos + 1] = 0;
        if (pos < limit) pos++;
      }
    } else if (k.is(Special::Del)) {
      remove_at(S, pos);
      first = 0;
    } else if (k.is(Special::Backspace)) {
      if (first) pos = len;
      if (pos > 0) remove_at(S, --pos);
      first = 0;
    }
    BoxText(B, S);
    if (ends_edit(nav, k) && read_number(S, x)) break;
  }
  gcvt_text(*x, N, S, sizeof S);
  BoxText(B1, S);
  return k;
}

// Changes are made in the caller's buffer as they are typed.
Key Input_string(Navigation& nav, box B, char* S, int N) {
  int first = S[0] != 0;
  int pos = static_cast<int>(std::strlen(S));
  Key k;
  BoxText(B, S);
  for (;;) {
    k = read_key(nav);
    unsigned char c = static_cast<unsigned char>(k.code);
    if (k.typed()) {
      if (first) {
        replace_text(S, c, &pos, &first);
      } else if (pos < N) {
        S[pos++] = static_cast<char>(c);
        S[pos] = 0;
      }
    } else if (k.is(Special::Backspace)) {
      if (pos > 0) pos--;
      S[pos] = 0;
    }
    BoxText(B, S);
    if (ends_edit(nav, k)) break;
  }
  return k;
}

#include "ui/fields.h"

#include <cstring>

#include "ui/box.h"
#include "ui/keys.h"
#include "ui/numtext.h"

namespace {

// The keys that end an edit: Esc, a function key, an arrow, Enter.
bool ends_edit(int m, int s, int f) {
  return s == SpEsc || f > 0 || m == MotUp || m == MotDown || m == MotLeft || m == MotRight ||
         s == SpEnter;
}

bool typed(int s, int esc) { return esc == 0 && s == 0; }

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

void store_codes(TestRecord& t, int m, int s, int f) {
  t.motion = m;
  t.special = s;
  t.function = f;
}

}  // namespace

// The text holds at most N + 2 characters: once full, each further typed
// character replaces the last one.  The field is left only with a number.
void Input_double(TestRecord& t, box B1, box B, double* x, int N) {
  string S;
  gcvt_text(*x, N, S, sizeof S);
  int limit = N + 1 < int(sizeof S) - 2 ? N + 1 : int(sizeof S) - 2;
  int pos = 0, first = 1, m = 0, s = 0, f = 0, esc = 0;
  BoxText(B, S);
  for (;;) {
    unsigned char c = key(&m, &s, &f, &esc);
    int len = static_cast<int>(std::strlen(S));
    if (typed(s, esc)) {
      if (first) {
        replace_text(S, c, &pos, &first);
      } else {
        S[pos] = static_cast<char>(c);
        if (pos == len) S[pos + 1] = 0;
        if (pos < limit) pos++;
      }
    } else if (s == SpDel) {
      remove_at(S, pos);
      first = 0;
    } else if (s == SpBackspace) {
      if (first) pos = len;
      if (pos > 0) remove_at(S, --pos);
      first = 0;
    }
    BoxText(B, S);
    if (ends_edit(m, s, f) && read_number(S, x)) break;
  }
  gcvt_text(*x, N, S, sizeof S);
  BoxText(B1, S);
  store_codes(t, m, s, f);
}

// Changes are made in the caller's buffer as they are typed.
void Input_string(TestRecord& t, box B, char* S, int N) {
  int first = S[0] != 0;
  int pos = static_cast<int>(std::strlen(S));
  int m = 0, s = 0, f = 0, esc = 0;
  BoxText(B, S);
  for (;;) {
    unsigned char c = key(&m, &s, &f, &esc);
    if (typed(s, esc)) {
      if (first) {
        replace_text(S, c, &pos, &first);
      } else if (pos < N) {
        S[pos++] = static_cast<char>(c);
        S[pos] = 0;
      }
    } else if (s == SpBackspace) {
      if (pos > 0) pos--;
      S[pos] = 0;
    }
    BoxText(B, S);
    if (ends_edit(m, s, f)) break;
  }
  store_codes(t, m, s, f);
}

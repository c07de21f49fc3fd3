#include "ui/fields.h"

#include <cstdio>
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
  RefusalLine refusal;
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
    if (ends_edit(nav, k)) {
      Refusal why = read_typed_number(S, x);
      if (why == Refusal::None) break;
      refusal.refuse(why, S);
    }
  }
  refusal.taken();
  gcvt_text(*x, N, S, sizeof S);
  BoxText(B1, S);
  return k;
}

namespace {

const char* refusal_reason(Refusal why) {
  switch (why) {
    case Refusal::Empty: return "Type a number";
    case Refusal::NotFinite: return "Too large a number:";
    case Refusal::NotInteger: return "Not a whole number:";
    default: return "Not a number:";
  }
}

}  // namespace

void RefusalLine::refuse(Refusal why, const char* text) {
  Framebuffer& fb = framebuffer();
  if (!kept_) std::memcpy(line_, fb.px[mesloc], sizeof line_);
  kept_ = true;
  char line[2 * NumberText];
  if (why == Refusal::Empty) std::snprintf(line, sizeof line, " %s ", refusal_reason(why));
  else std::snprintf(line, sizeof line, " %s %s ", refusal_reason(why), text);
  Message(ErrorStyle, line, mesloc, 1);
}

void RefusalLine::taken() {
  if (kept_) std::memcpy(framebuffer().px[mesloc], line_, sizeof line_);
  kept_ = false;
}

Key Input_count(Navigation& nav, box B, int* n, int lo, int hi, int digits, int* modified) {
  char S[8];
  if (digits > int(sizeof S) - 1) digits = int(sizeof S) - 1;
  std::snprintf(S, sizeof S, "%d", *n);
  RefusalLine refusal;
  for (;;) {
    Key k = Input_string(nav, B, S, digits);
    long typed = read_integer(S);
    if (typed != *n) *modified = 1;
    if (Refusal why = check_typed_integer(S); why != Refusal::None) {
      refusal.refuse(why, S);
      continue;
    }
    refusal.taken();
    if (typed >= lo && typed <= hi) {
      *n = static_cast<int>(typed);
      return k;
    }
    std::snprintf(S, sizeof S, "%d", *n);
  }
}

namespace {

// S in box B; a text longer than the box shows its end, after a '<'.
void FieldText(box B, const char* S) {
  std::size_t room = static_cast<std::size_t>((B.x2 - B.x1 - 8) / 8);
  std::size_t n = std::strlen(S);
  if (n <= room || room < 2) {
    BoxText(B, S);
    return;
  }
  char shown[NumberText];
  std::snprintf(shown, sizeof shown, "<%s", S + n - (room - 1));
  BoxText(B, shown);
}

}  // namespace

// Changes are made in the caller's buffer as they are typed.
Key Input_string(Navigation& nav, box B, char* S, int N) {
  int first = S[0] != 0;
  int pos = static_cast<int>(std::strlen(S));
  Key k;
  FieldText(B, S);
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
    FieldText(B, S);
    if (ends_edit(nav, k)) break;
  }
  return k;
}

/*
 * Builds the window's title from the screen state and gives the window three callbacks, for the
 * title, a click and the wheel. They look at the state when they are called, so a new name or
 * screen takes effect without connecting again.
 */
#include "app/window_link.h"

#include <cstring>

#include "platform/window.h"
#include "ui/pointer_keys.h"

namespace {

constexpr const char* UnsavedMark = " *";

// Length of the UTF-8 sequence of a printable character at p, before end;
// 0 for a byte that begins none (a control character, a stray or cut
// sequence).
std::size_t CharacterLength(const unsigned char* p, const unsigned char* end) {
  if (*p >= 0x20 && *p < 0x7f) return 1;
  // The lead bytes 0xc0, 0xc1 and those above 0xf4 begin no valid sequence and give 0.
  std::size_t n = *p >= 0xc2 && *p <= 0xdf ? 2 : *p >= 0xe0 && *p <= 0xef ? 3
                : *p >= 0xf0 && *p <= 0xf4 ? 4 : 0;
  if (n > static_cast<std::size_t>(end - p)) return 0;
  for (std::size_t k = 1; k < n; k++)
    if ((p[k] & 0xc0) != 0x80) return 0;
  return n;
}

std::string Printable(const char* name) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(name);
  const auto* end = p + strnlen(name, NameLen);
  while (p < end) {
    std::size_t n = CharacterLength(p, end);
    if (n == 0) {
      out += '?';
      // Stepping over one byte lets the next good character survive: 0xc3 followed by "a" gives
      // "?a".
      ++p;
      continue;
    }
    out.append(reinterpret_cast<const char*>(p), n);
    p += n;
  }
  return out;
}

}  // namespace

std::string WindowTitle(const ScreenState& s) {
  std::string title = ProgramName;
  if (s.Fname[0] == '\0') return title;
  title += TitleSeparator + Printable(s.Fname);
  if (s.Modified != 0) title += UnsavedMark;
  return title;
}

// The callbacks hold s by reference, so s must outlive this link.
WindowLink::WindowLink(const ScreenState& s) {
  connect_window({[&s] { return WindowTitle(s); },
                  [&s](int x, int y) { return ClickKey(s.nav, x, y); },
                  [&s](int direction) { return WheelKey(s.nav, direction); }});
}

WindowLink::~WindowLink() { disconnect_window(); }

// The browser backend: the framebuffer on the page's canvas, the key events
// of the page as the DOS byte stream, the page's title as the window's, and
// the mouse on the canvas as in the window.
//
// The program keeps its blocking loops: a wait for a key suspends it
// (emscripten's asyncify) until the page's next key press that gives bytes,
// which resumes it.  The page side of this backend is backend_web.js.
#include "platform/backend_web.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/data_dir.h"
#include "platform/graphics.h"
#include "platform/key_queue.h"
#include "platform/pc_keys.h"
#include "platform/window.h"

namespace {

// The palette indices of the frame shown at the last wait, and its pixels as
// the canvas takes them: R, G, B, A bytes in memory order, one 32-bit word
// (little-endian: 0xAABBGGRR) per pixel.
std::uint8_t shown[ScreenH][ScreenW];
std::uint32_t rgba[ScreenH * ScreenW];

// Every palette index a frame may hold as its canvas pixel; an index past
// the palette's colours is black.  In the dark-room colours each colour is
// the red of its brightness.
std::uint32_t packed[256];

constexpr std::uint32_t Opaque = 0xFF000000u;

std::uint32_t canvas_pixel(std::uint32_t rgb, bool red) {
  std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  if (red) return Opaque | ((2126 * r + 7152 * g + 722 * b + 5000) / 10000);
  return Opaque | (b << 16) | (g << 8) | r;
}

void pack_palette(bool red) {
  for (std::size_t i = 0; i < std::size(packed); ++i)
    packed[i] = canvas_pixel(i < std::size(Palette) ? Palette[i] : 0, red);
}

// Bytes of keys already read but not yet handed out.  A key press gives at
// most two bytes, and presses arrive only while the program waits.
KeyQueue queue;

// The page writes the key press being translated here: KeyboardEvent.code,
// the key's place on the keyboard, and KeyboardEvent.key, what it means
// under the layout and the locks.
constexpr int KeyTextSize = 32;
char key_code[KeyTextSize];
char key_meaning[KeyTextSize];

std::string shown_title;

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The scan code of an extended key under the modifiers held, -1 for a key
// that is not one.  The cursor keys' codes are also the meanings
// (KeyboardEvent.key) that the keypad keys take while NumLock is off.
int dom_extended_scan(const char* code, int mods) {
  const ExtendedKey* k = extended_key_of_dom(code);
  return k != nullptr ? extended_scan(*k, mods) : -1;
}

// A keypad key stands for the key its meaning names (a cursor key while
// NumLock is off, a digit while it is on); any other key for itself.
const char* key_as_placed(const char* code, const char* meaning) {
  return std::strncmp(code, "Numpad", 6) == 0 ? meaning : code;
}

// The scan code of Alt with a letter or digit key ("KeyA", "Digit1"), -1 for
// another key.
int dom_alt_scan(const char* code) {
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
    return alt_scan(code[3]);
  if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0')
    return alt_scan(code[5]);
  return -1;
}

// Typed text: one printable ASCII character, which the font can show.
int queue_text(const char* meaning) {
  unsigned char c = static_cast<unsigned char>(meaning[0]);
  if (meaning[1] != '\0' || c < 32 || c > 126) return 0;
  return queue.push(c);
}

// Queues the bytes of a key press, as the window backend does; returns how
// many.  Only Shift, Ctrl and Alt count; a press with the system key (Meta,
// the Mac's Command) is the browser's.  Either Alt with a letter or a digit
// is an extended key, also where the right one is AltGr.
int queue_key(const char* code, const char* meaning, int mods, bool meta) {
  if (meta) return 0;
  int scan = dom_extended_scan(key_as_placed(code, meaning), mods);
  if (scan >= 0) return queue.push_extended(scan);
  if (is(code, "Enter") || is(code, "NumpadEnter")) return queue.push(ByteEnter);
  if (is(code, "Backspace")) return queue.push(ByteBackspace);
  if (is(code, "Escape")) return queue.push(ByteEsc);
  if (is(code, "Tab"))
    return (mods & ModShift) ? queue.push_extended(scan::ShiftTab) : queue.push(ByteTab);
  if (mods & ModAlt) {
    int alt = dom_alt_scan(code);
    if (alt >= 0) return queue.push_extended(alt);
  }
  if (mods & (ModCtrl | ModAlt)) return 0;
  return queue_text(meaning);
}

EM_JS(int, js_red_screen, (), { return Module['redScreen'] ? 1 : 0; });
EM_JS(void, js_start, (char* code, char* meaning, int size), {
  velmarBackend.start(code, meaning, size);
});
EM_JS(void, js_show, (const void* pixels, const void* indices, int w, int h, int top, int bottom), {
  velmarBackend.show(pixels, indices, w, h, top, bottom);
});
EM_ASYNC_JS(void, js_wait_key, (), { await velmarBackend.waitKey(); });
EM_JS(void, js_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, js_notice, (const char* text), {
  if (Module['onNotice']) Module['onNotice'](UTF8ToString(text));
});
EM_JS(void, js_guard_unsaved, (const int* unsaved), { velmarBackend.unsaved = unsaved; });
EM_JS(void, js_end, (), { velmarBackend.end(); });

// Converts the rows [top, bottom) of the frame shown and puts them on the
// canvas.
void show_rows(int top, int bottom) {
  const std::uint8_t* index = &shown[top][0];
  std::uint32_t* pixel = &rgba[top * ScreenW];
  for (int i = 0; i < (bottom - top) * ScreenW; ++i) pixel[i] = packed[index[i]];
  js_show(rgba, shown, ScreenW, ScreenH, top, bottom);
}

bool same_row(const std::uint8_t* a, const std::uint8_t* b) {
  for (int x = 0; x < ScreenW; x += 8) {
    std::uint64_t u, v;
    std::memcpy(&u, a + x, 8);
    std::memcpy(&v, b + x, 8);
    if (u != v) return false;
  }
  return true;
}

// The canvas shows a frame once one was presented.
bool shown_once = false;

void present() {
  // A key already read means the program does not wait yet; the frame is
  // shown at the next wait.
  if (!queue.empty()) return;
  // Only the rows that changed since the frame shown go to the canvas.
  const Framebuffer& fb = framebuffer();
  int top = 0, bottom = ScreenH;
  if (shown_once) {
    while (top < bottom && same_row(fb.px[top], shown[top])) ++top;
    while (bottom > top && same_row(fb.px[bottom - 1], shown[bottom - 1])) --bottom;
  }
  if (top < bottom) {
    std::memcpy(shown[top], fb.px[top], sizeof shown[0] * (bottom - top));
    show_rows(top, bottom);
    shown_once = true;
  }
  std::string title = window_title();
  if (title != shown_title) js_title(title.c_str());
  shown_title = std::move(title);
  std::string notice = take_notice();
  if (!notice.empty()) js_notice(notice.c_str());
}

int next_byte() {
  while (queue.empty()) js_wait_key();
  return queue.pop();
}

constexpr Backend WebBackend = {present, next_byte};

}  // namespace

// Called by the page for each key press, with its code and meaning written
// to the buffers given at the start; returns the number of bytes it gave,
// 0 for a key that is the browser's.
extern "C" EMSCRIPTEN_KEEPALIVE int web_key(int shift, int ctrl, int alt, int meta) {
  int mods = (shift ? ModShift : 0) | (ctrl ? ModCtrl : 0) | (alt ? ModAlt : 0);
  return queue_key(key_code, key_meaning, mods, meta != 0);
}

// Called by the page for a click of the main button at the logical pixel
// (x, y) of the screen, and for one notch of the wheel (direction > 0 away
// from the user); the number of bytes given.
extern "C" EMSCRIPTEN_KEEPALIVE int web_click(int x, int y) {
  return queue.push_key(click_key(x, y));
}
extern "C" EMSCRIPTEN_KEEPALIVE int web_wheel(int direction) {
  return queue.push_key(wheel_key(direction));
}

// Called by the page to show the screen in the dark-room colours (red != 0)
// or in its own; the frame shown is drawn again at once.
extern "C" EMSCRIPTEN_KEEPALIVE void web_red_screen(int red) {
  pack_palette(red != 0);
  show_rows(0, ScreenH);
}

// The page's program is no installed one: the page lays its data (the Bessel
// table) in its folder.
std::string installed_data_dir() { return ""; }

const Backend* web_open() {
  queue.clear();
  pack_palette(js_red_screen() != 0);
  js_start(key_code, key_meaning, KeyTextSize);
  return &WebBackend;
}

void web_guard_unsaved(const int* unsaved) { js_guard_unsaved(unsaved); }

void web_close() { js_end(); }

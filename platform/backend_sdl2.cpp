// The window backend: the framebuffer in an SDL2 window, the keyboard as the
// DOS byte stream.
//
// The picture is 640 x 480 logical pixels drawn at an integer scale with
// nearest-neighbour sampling, so every screen pixel is a sharp square block;
// a resized window letterboxes it.  Keys become the bytes a DOS getch gives:
// a plain key its character, an extended key 0 and then its PC scan code.
#include "platform/backend_sdl2.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/graphics.h"
#include "platform/key_queue.h"
#include "platform/pc_keys.h"
#include "platform/window.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
std::uint32_t pixels[ScreenH][ScreenW];

// Bytes of keys already read but not yet handed out.  One event gives at
// most 32 bytes and events are read only when this is empty.
KeyQueue queue;

// True after a key that was delivered as a code of its own, so that the
// text the system sends for the same key (Alt+A also types "a") is dropped.
bool drop_text = false;

std::string shown_title;  // the title the window has

// The key table gives each extended key by its USB usage, which is what
// SDL's scancodes are.
static_assert(SDL_SCANCODE_F1 == 58 && SDL_SCANCODE_F12 == 69 && SDL_SCANCODE_INSERT == 73 &&
              SDL_SCANCODE_UP == 82);

// The keypad keys that move the cursor while NumLock is off; with NumLock on
// they type their digits as text.
struct KeypadKey {
  SDL_Scancode key;
  SDL_Scancode as;
};

constexpr KeypadKey KeypadKeys[] = {
    {SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME},   {SDL_SCANCODE_KP_8, SDL_SCANCODE_UP},
    {SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP}, {SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT},
    {SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT},  {SDL_SCANCODE_KP_1, SDL_SCANCODE_END},
    {SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN},   {SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN},
    {SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT}, {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE},
};

int pc_mods(Uint16 mod) {
  return (mod & KMOD_SHIFT ? ModShift : 0) | (mod & KMOD_CTRL ? ModCtrl : 0) |
         (mod & KMOD_ALT ? ModAlt : 0);
}

// The scan code of an extended key under the modifiers held, -1 for a key
// that is not one.
int sdl_extended_scan(SDL_Scancode key, Uint16 mod) {
  const ExtendedKey* k = extended_key_of_usb(key);
  return k != nullptr ? extended_scan(*k, pc_mods(mod)) : -1;
}

// The cursor key that a keypad key stands for while NumLock is off.
SDL_Scancode keypad_as_cursor(SDL_Scancode key, Uint16 mod) {
  if (mod & KMOD_NUM) return key;
  for (const KeypadKey& k : KeypadKeys)
    if (k.key == key) return k.as;
  return key;
}

// The scan code of Alt with a letter or digit key, -1 for another key.
int sdl_alt_scan(SDL_Scancode key) {
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z)
    return alt_scan(static_cast<char>('a' + (key - SDL_SCANCODE_A)));
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9)
    return alt_scan(static_cast<char>('1' + (key - SDL_SCANCODE_1)));
  if (key == SDL_SCANCODE_0) return alt_scan('0');
  return -1;
}

// Queues the bytes of a key press that is more than typed text.  Returns
// false for a key whose character comes as text (or not at all).  Only the
// Shift, Ctrl and Alt states count; NumLock matters to the keypad only and
// CapsLock to typed text only.  Either Alt with a letter or a digit is an
// extended key, also where the right one is AltGr.
bool queue_key(const SDL_Keysym& ks) {
  Uint16 mod = ks.mod;
  SDL_Scancode key = keypad_as_cursor(ks.scancode, mod);
  int code = sdl_extended_scan(key, mod);
  if (code >= 0) {
    queue.push_extended(code);
    return true;
  }
  switch (key) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      queue.push(ByteEnter);
      return true;
    case SDL_SCANCODE_BACKSPACE:
      queue.push(ByteBackspace);
      return true;
    case SDL_SCANCODE_ESCAPE:
      queue.push(ByteEsc);
      return true;
    case SDL_SCANCODE_TAB:
      if (mod & KMOD_SHIFT)
        queue.push_extended(scan::ShiftTab);
      else
        queue.push(ByteTab);
      return true;
    default:
      break;
  }
  if (mod & KMOD_ALT) {
    int alt = sdl_alt_scan(key);
    if (alt >= 0) {
      queue.push_extended(alt);
      return true;
    }
  }
  return false;
}

// Typed text: the printable ASCII characters that the font can show.
void queue_text(const char* text) {
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 32 && c <= 126) queue.push(c);
  }
}

// One key per notch of the wheel, in the direction the user turned it.
void queue_wheel(const SDL_MouseWheelEvent& w) {
  int notches = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y;
  for (int n = notches; n != 0; n -= n > 0 ? 1 : -1) queue.push_key(wheel_key(n));
}

// A notice stands in the title, after the program's own, for as long as
// the page's status line shows it.
constexpr Uint32 NoticeMs = 5000;
std::string notice;  // the notice in the title, or ""
Uint32 notice_until = 0;

// The title the program wants, with the notice while it lasts, set when
// it changed.
void show_title() {
  std::string posted = take_notice();
  if (!posted.empty()) {
    notice = std::move(posted);
    notice_until = SDL_GetTicks() + NoticeMs;
  }
  if (!notice.empty() && SDL_TICKS_PASSED(SDL_GetTicks(), notice_until)) notice.clear();
  std::string title = window_title();
  if (!notice.empty()) title += TitleSeparator + notice;
  if (title == shown_title) return;
  SDL_SetWindowTitle(window, title.c_str());
  shown_title = std::move(title);
}

void render() {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
}

void present() {
  // A key already read means the program does not wait yet; the frame is
  // shown at the next wait.
  if (!queue.empty()) return;
  const Framebuffer& fb = framebuffer();
  for (int y = 0; y < ScreenH; ++y)
    for (int x = 0; x < ScreenW; ++x) pixels[y][x] = Palette[fb.px[y][x]];
  SDL_UpdateTexture(texture, nullptr, pixels, sizeof pixels[0]);
  show_title();
  render();
}

void handle_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      Uint16 mod = e.key.keysym.mod;
      bool coded = queue_key(e.key.keysym);
      drop_text = coded || (mod & (KMOD_CTRL | KMOD_ALT));
      break;
    }
    case SDL_TEXTINPUT:
      if (!drop_text) queue_text(e.text.text);
      drop_text = false;
      break;
    // The renderer's logical size maps the pointer into the 640 x 480
    // picture: a point on the letterbox lies outside it.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) queue.push_key(click_key(e.button.x, e.button.y));
      break;
    case SDL_MOUSEWHEEL:
      queue_wheel(e.wheel);
      break;
    case SDL_WINDOWEVENT:
      // A close request ends the program through the save step, from any
      // screen, also one that Esc does not leave.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) request_end(EndRequest::Close);
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        render();
      break;
    default:
      break;
  }
}

// How long a wait sleeps before it looks again for a request to end (a
// signal does not wake the wait for window events).
constexpr int WaitSliceMs = 50;

// A wait also ends when the program is asked to end; getch then leaves
// the screen instead of taking the byte.
int next_byte() {
  while (queue.empty()) {
    if (end_request() != EndRequest::NotAsked) return ByteEsc;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, WaitSliceMs)) handle_event(e);
    else show_title();  // a notice may have run out
  }
  return queue.pop();
}

// The X connection broke: the server went away.  The X library would end
// the program at once; these handlers return instead, and the program ends
// in order at its next wait, keeping a changed test.
bool display_lost = false;

void lose_display() {
  if (!display_lost) std::fprintf(stderr, "velmar: the display was lost\n");
  display_lost = true;
  request_end(EndRequest::DisplayLost);
}

int on_x_io_error(Display*) {
  lose_display();
  return 0;
}

void on_x_io_exit(Display*, void*) { lose_display(); }

// Installs the handlers on the window's X connection; nothing for a
// display of another kind.
void watch_x_connection() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(on_x_io_error);
  XSetIOErrorExitHandler(info.info.x11.display, on_x_io_exit, nullptr);
}

constexpr Backend Sdl2Backend = {present, next_byte};

// Video drivers that show nothing to anybody.
bool is_invisible_driver(const char* name) {
  return name == nullptr || std::strcmp(name, "offscreen") == 0 ||
         std::strcmp(name, "dummy") == 0 || std::strcmp(name, "evdev") == 0;
}

// Without these the Wayland client library cannot reach a compositor and
// only prints a complaint when asked to.
bool wayland_reachable() {
  return SDL_getenv("WAYLAND_DISPLAY") != nullptr || SDL_getenv("WAYLAND_SOCKET") != nullptr ||
         SDL_getenv("XDG_RUNTIME_DIR") != nullptr;
}

// Starts the first video driver that shows a picture, or the one the user
// named in SDL_VIDEODRIVER.
bool start_video() {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (is_invisible_driver(name)) continue;
    if (std::strcmp(name, "wayland") == 0 && !wayland_reachable()) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  return false;
}

// The largest integer scale at which the 640 x 480 picture fits the desktop.
int desktop_scale() {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) return 1;
    r.w = m.w;
    r.h = m.h;
  }
  int s = r.w / ScreenW < r.h / ScreenH ? r.w / ScreenW : r.h / ScreenH;
  return s < 1 ? 1 : s;
}

bool create_window() {
  int s = desktop_scale();
  window = SDL_CreateWindow(ProgramName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            ScreenW * s, ScreenH * s, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return false;
  SDL_SetWindowMinimumSize(window, ScreenW, ScreenH);
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) return false;
  if (SDL_RenderSetLogicalSize(renderer, ScreenW, ScreenH) != 0) return false;
  if (SDL_RenderSetIntegerScale(renderer, SDL_TRUE) != 0) return false;
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                              ScreenW, ScreenH);
  if (texture == nullptr) return false;
  std::memset(pixels, 0, sizeof pixels);
  return SDL_UpdateTexture(texture, nullptr, pixels, sizeof pixels[0]) == 0;
}

// Titles are UTF-8, and the window system converts them by the character
// type of the C library's locale, which stays "C" unless set: the user's
// own when it is UTF-8, else C.UTF-8.  Only the character type is set, so
// numbers are read and written as before.
void use_utf8_characters() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
    return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

const Backend* sdl2_open() {
  use_utf8_characters();
  // Signals keep their usual meaning: Ctrl+C and kill end the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (!start_video()) {
    SDL_Quit();
    return nullptr;
  }
  if (is_invisible_driver(SDL_GetCurrentVideoDriver()) || !create_window()) {
    sdl2_close();
    return nullptr;
  }
  queue.clear();
  drop_text = false;
  watch_x_connection();
  shown_title = ProgramName;
  SDL_StartTextInput();
  return &Sdl2Backend;
}

// After a lost display nothing of the window is left to take down.
void sdl2_close() {
  if (display_lost) return;
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_Quit();
}

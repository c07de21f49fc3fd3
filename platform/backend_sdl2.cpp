// The window backend: the framebuffer in an SDL2 window, the keyboard as the
// DOS byte stream.
//
// The picture is 640 x 480 logical pixels drawn at an integer scale with
// nearest-neighbour sampling, so every screen pixel is a sharp square block;
// a resized window letterboxes it.  Keys become the bytes a DOS getch gives:
// a plain key its character, an extended key 0 and then its PC scan code.
#include "platform/backend_sdl2.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/graphics.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
std::uint32_t pixels[ScreenH][ScreenW];

// Bytes of keys already read but not yet handed out.  One event gives at
// most 32 bytes and events are read only when this is empty.
constexpr int QueueSize = 64;
unsigned char queue[QueueSize];
int queue_head = 0;
int queue_count = 0;

// True after a key that was delivered as a code of its own, so that the
// text the system sends for the same key (Alt+A also types "a") is dropped.
bool drop_text = false;

void push_byte(unsigned char b) {
  if (queue_count == QueueSize) return;
  queue[(queue_head + queue_count) % QueueSize] = b;
  ++queue_count;
}

unsigned char pop_byte() {
  unsigned char b = queue[queue_head];
  queue_head = (queue_head + 1) % QueueSize;
  --queue_count;
  return b;
}

void push_extended(int scan) {
  push_byte(0);
  push_byte(static_cast<unsigned char>(scan));
}

// Scan codes of an extended key alone and with Shift, Ctrl and Alt, as the
// PC keyboard BIOS reports them.
struct ExtendedKey {
  SDL_Scancode key;
  int plain, shift, ctrl, alt;
};

constexpr ExtendedKey ExtendedKeys[] = {
    {SDL_SCANCODE_F1, 59, 84, 94, 104},   {SDL_SCANCODE_F2, 60, 85, 95, 105},
    {SDL_SCANCODE_F3, 61, 86, 96, 106},   {SDL_SCANCODE_F4, 62, 87, 97, 107},
    {SDL_SCANCODE_F5, 63, 88, 98, 108},   {SDL_SCANCODE_F6, 64, 89, 99, 109},
    {SDL_SCANCODE_F7, 65, 90, 100, 110},  {SDL_SCANCODE_F8, 66, 91, 101, 111},
    {SDL_SCANCODE_F9, 67, 92, 102, 112},  {SDL_SCANCODE_F10, 68, 93, 103, 113},
    {SDL_SCANCODE_F11, 133, 135, 137, 139}, {SDL_SCANCODE_F12, 134, 136, 138, 140},
    {SDL_SCANCODE_HOME, 71, 71, 119, 151},  {SDL_SCANCODE_UP, 72, 72, 141, 152},
    {SDL_SCANCODE_PAGEUP, 73, 73, 132, 153}, {SDL_SCANCODE_LEFT, 75, 75, 115, 155},
    {SDL_SCANCODE_RIGHT, 77, 77, 116, 157}, {SDL_SCANCODE_END, 79, 79, 117, 159},
    {SDL_SCANCODE_DOWN, 80, 80, 145, 160},  {SDL_SCANCODE_PAGEDOWN, 81, 81, 118, 161},
    {SDL_SCANCODE_INSERT, 82, 82, 146, 162}, {SDL_SCANCODE_DELETE, 83, 83, 147, 163},
};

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

// PC scan codes of the letters and digits, for Alt with one of them.  The
// BIOS gives Alt+1 .. Alt+0 the codes 120 .. 129.
struct AltKey {
  SDL_Scancode key;
  int scan;
};

constexpr AltKey AltKeys[] = {
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20}, {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25}, {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33}, {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37}, {SDL_SCANCODE_L, 38}, {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47}, {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50}, {SDL_SCANCODE_1, 120}, {SDL_SCANCODE_2, 121},
    {SDL_SCANCODE_3, 122}, {SDL_SCANCODE_4, 123}, {SDL_SCANCODE_5, 124}, {SDL_SCANCODE_6, 125},
    {SDL_SCANCODE_7, 126}, {SDL_SCANCODE_8, 127}, {SDL_SCANCODE_9, 128}, {SDL_SCANCODE_0, 129},
};

// The scan code of an extended key under the modifiers held; Alt outranks
// Ctrl, Ctrl outranks Shift, as on the PC.  -1 for a key not in the table.
int extended_scan(SDL_Scancode key, Uint16 mod) {
  for (const ExtendedKey& k : ExtendedKeys) {
    if (k.key != key) continue;
    if (mod & KMOD_ALT) return k.alt;
    if (mod & KMOD_CTRL) return k.ctrl;
    if (mod & KMOD_SHIFT) return k.shift;
    return k.plain;
  }
  return -1;
}

// The cursor key that a keypad key stands for while NumLock is off.
SDL_Scancode keypad_as_cursor(SDL_Scancode key, Uint16 mod) {
  if (mod & KMOD_NUM) return key;
  for (const KeypadKey& k : KeypadKeys)
    if (k.key == key) return k.as;
  return key;
}

int alt_scan(SDL_Scancode key) {
  for (const AltKey& k : AltKeys)
    if (k.key == key) return k.scan;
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
  int scan = extended_scan(key, mod);
  if (scan >= 0) {
    push_extended(scan);
    return true;
  }
  switch (key) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      push_byte(13);
      return true;
    case SDL_SCANCODE_BACKSPACE:
      push_byte(8);
      return true;
    case SDL_SCANCODE_ESCAPE:
      push_byte(27);
      return true;
    case SDL_SCANCODE_TAB:
      if (mod & KMOD_SHIFT)
        push_extended(15);
      else
        push_byte(9);
      return true;
    default:
      break;
  }
  if (mod & KMOD_ALT) {
    int alt = alt_scan(key);
    if (alt >= 0) {
      push_extended(alt);
      return true;
    }
  }
  return false;
}

// Typed text: the printable ASCII characters that the font can show.
void queue_text(const char* text) {
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 32 && c <= 126) push_byte(c);
  }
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
  if (queue_count > 0) return;
  const Framebuffer& fb = framebuffer();
  for (int y = 0; y < ScreenH; ++y)
    for (int x = 0; x < ScreenW; ++x) pixels[y][x] = Palette[fb.px[y][x] & 15];
  SDL_UpdateTexture(texture, nullptr, pixels, sizeof pixels[0]);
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
    case SDL_WINDOWEVENT:
      // A close request is the user's Esc on the current screen.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) push_byte(27);
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        render();
      break;
    default:
      break;
  }
}

// A display that fails while the program waits is answered with Esc, which
// leaves every screen; a field that does not take Esc would wait for ever,
// so after a while of nothing but failures the program stops.
int next_byte() {
  static int failures = 0;
  while (queue_count == 0) {
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) {
      if (++failures > 100) {
        std::fprintf(stderr, "velmar: the display was lost\n");
        std::exit(1);
      }
      return 27;
    }
    failures = 0;
    handle_event(e);
  }
  return pop_byte();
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
  window = SDL_CreateWindow("Velmar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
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

}  // namespace

const Backend* sdl2_open() {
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
  queue_head = queue_count = 0;
  drop_text = false;
  SDL_StartTextInput();
  return &Sdl2Backend;
}

void sdl2_close() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_Quit();
}

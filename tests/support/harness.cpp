/*
 * Drives the program in three ways and reads back what it drew. Keys reach code in the same
 * process through a backend that throws KeysExhausted when they run out, while the replay tool
 * runs as a child whose output comes through a pipe. Screen text is read by comparing 8 x 8 cells
 * of the framebuffer with the font's glyphs, so the checks see only what was really drawn. The
 * backend, the hooked keys and the framebuffer are shared by the whole process.
 */
#include "tests/support/harness.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <sstream>
#include <thread>
#include <utility>

#include "app/bessel.h"
#include "platform/font8x8.h"
#include "tests/support/files.h"

void use_keys(const std::string& script) {
  std::vector<ScriptStep> steps;
  std::string bad;
  if (!parse_script(script, steps, bad)) ADD_FAILURE() << "bad script token: " << bad;
  script_backend_start(std::move(steps));
}

namespace {

// The keys of run_hooked, each with the action to run before it.
std::deque<std::pair<int, std::function<void()>>> hooked_keys;

void present_nothing() {}

// An entry with a byte of -1 carries only an action, so the loop runs it and goes on to the next
// entry until a real key turns up.
int next_hooked_byte() {
  while (!hooked_keys.empty()) {
    auto step = std::move(hooked_keys.front());
    hooked_keys.pop_front();
    if (step.second) step.second();
    if (step.first >= 0) return step.first;
  }
  throw KeysExhausted{};
}

const Backend hooked = {present_nothing, next_hooked_byte};

}  // namespace

bool run_hooked(const std::vector<HookedStep>& steps, const std::function<void()>& fn) {
  hooked_keys.clear();
  for (const HookedStep& s : steps) {
    std::vector<ScriptStep> parsed;
    std::string bad;
    if (!parse_script(s.keys, parsed, bad)) ADD_FAILURE() << "bad script token: " << bad;
    // The action gets an entry of its own ahead of the keys: keys a and b become (-1, action), (a,
    // none), (b, none). It therefore runs even if the step has no keys, at the next read.
    hooked_keys.emplace_back(-1, s.before);
    for (const ScriptStep& p : parsed)
      if (p.byte >= 0) hooked_keys.emplace_back(p.byte, nullptr);
  }
  set_backend(&hooked);
  try {
    fn();
  } catch (const KeysExhausted&) {
    return false;
  }
  return true;
}

TestRecord started_record() {
  TestRecord t;
  ComputeBessel(t);
  t.Nprec = 5;
  t.nav.next = ScreenId::Load;
  initgraph();
  return t;
}

std::string run_replay(const std::string& dir, const std::string& script, int* status) {
  WriteBytes(dir + "/keys.txt", script);
  std::string cmd = "cd '" + dir + "' && timeout 60 '" VELMAR_BINARY_DIR "/velmar-replay' keys.txt --shots . 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 256> buf;
  while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
  int rc = pclose(p);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

std::string colour_name(int colour) {
  static const char* const Names[16] = {
      "Black",    "Blue",      "Green",      "Cyan",      "Red",      "Magenta",      "Brown",  "LightGray",
      "DarkGray", "LightBlue", "LightGreen", "LightCyan", "LightRed", "LightMagenta", "Yellow", "White"};
  std::string name = colour >= 0 && colour < 16 ? Names[colour] : "no colour";
  return name + " (" + std::to_string(colour) + ")";
}

int px(int x, int y) { return getpixel(x, y); }

int count_colour(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += getpixel(x, y) == colour;
  return n;
}

namespace {

// How a text runs: along the row, or upward with each glyph turned.
enum class Run { Across, Upward };

// True when the 8 x 8 cell whose top-left pixel is (x, y) shows c in colour.
bool cell_is(int x, int y, unsigned char c, int colour, Run run) {
  // The match is exact both ways: lit pixels must have the colour and unlit ones must not. A cell
  // with no pixel of the colour therefore reads as a space.
  const std::uint8_t* glyph = font8x8_glyph(c);
  for (int gy = 0; gy < 8; gy++)
    for (int gx = 0; gx < 8; gx++) {
      bool on = glyph[gy] & (0x80 >> gx);
      // Upward, a glyph's column runs up the screen and its row runs to the right: its top-left
      // pixel (0, 0) is looked for at (x, y + 7), the cell's bottom-left.
      int p = run == Run::Across ? getpixel(x + gx, y + gy) : getpixel(x + gy, y + 7 - gx);
      if (on != (p == colour)) return false;
    }
  return true;
}

std::string read_text(int x, int y, int n, int colour, Run run) {
  std::string s;
  for (int k = 0; k < n; k++) {
    int cx = run == Run::Across ? x + 8 * k : x;
    // Upward text starts at the bottom: with n = 3 the first character is at y + 16 and the last
    // at y.
    int cy = run == Run::Across ? y : y + 8 * (n - 1 - k);
    char found = '?';
    for (int c = 32; c < 127; c++)
      if (cell_is(cx, cy, static_cast<unsigned char>(c), colour, run)) {
        found = static_cast<char>(c);
        break;
      }
    s += found;
  }
  return s;
}

// What stands in the place of n characters: the text in the colour that
// reads best, or the colours of the place when no character reads.
std::string found_at(int x, int y, int n, Run run) {
  // Spaces and '?' score nothing, because a colour absent from the place reads as all spaces. On a
  // tie the lower colour number stays.
  std::string best;
  int best_colour = -1, best_score = 0;
  for (int colour = 0; colour < 16; colour++) {
    std::string s = read_text(x, y, n, colour, run);
    int score = static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return c != ' ' && c != '?'; }));
    if (score > best_score) {
      best = s;
      best_colour = colour;
      best_score = score;
    }
  }
  std::ostringstream out;
  if (best_colour >= 0) {
    out << '"' << best << "\" in " << colour_name(best_colour);
    return out.str();
  }
  int w = run == Run::Across ? 8 * n : 8, h = run == Run::Across ? 8 : 8 * n;
  out << "no text; the colours there:";
  for (int colour = 0; colour < 16; colour++)
    if (int k = count_colour(x, y, x + w - 1, y + h - 1, colour)) out << ' ' << colour_name(colour) << " x" << k;
  return out.str();
}

::testing::AssertionResult text_stands(int x, int y, const std::string& S, int colour, Run run) {
  int n = static_cast<int>(S.size());
  const char* how = run == Run::Across ? "" : " upward";
  if (read_text(x, y, n, colour, run) == S)
    return ::testing::AssertionSuccess() << '"' << S << "\" stands" << how << " at (" << x << ", " << y
                                         << ") in " << colour_name(colour);
  return ::testing::AssertionFailure() << "expected \"" << S << "\"" << how << " at (" << x << ", " << y
                                       << ") in " << colour_name(colour) << ", found " << found_at(x, y, n, run);
}

}  // namespace

std::string text_at(int x, int y, int n, int colour) { return read_text(x, y, n, colour, Run::Across); }

::testing::AssertionResult shows(int x, int y, const std::string& S, int colour) {
  return text_stands(x, y, S, colour, Run::Across);
}

::testing::AssertionResult shows_right_bottom(int xr, int yb, const std::string& S, int colour) {
  // Both edges are inclusive, hence the + 1 and the 7: two characters ending at (639, 479) start
  // at (624, 472).
  return shows(xr + 1 - 8 * static_cast<int>(S.size()), yb - 7, S, colour);
}

int message_text_x(const std::string& S) { return 322 - 4 * static_cast<int>(S.size()); }

::testing::AssertionResult shows_message(int y, const std::string& S, int colour) {
  return shows(message_text_x(S), y + 4, S, colour);
}

bool shows_anywhere(const std::string& S) {
  if (S.empty()) return true;
  // The first lit pixel of the first glyph gives the colour to try.
  const std::uint8_t* glyph = font8x8_glyph(static_cast<unsigned char>(S[0]));
  int fx = -1, fy = -1;
  for (int gy = 0; gy < 8 && fx < 0; gy++)
    for (int gx = 0; gx < 8 && fx < 0; gx++)
      if (glyph[gy] & (0x80 >> gx)) fx = gx, fy = gy;
  // Without a lit pixel there is no colour to try, so a text that begins with a blank glyph is
  // reported as absent.
  if (fx < 0) return false;
  int n = static_cast<int>(S.size());
  for (int y = 0; y + 8 <= ScreenH; y++)
    for (int x = 0; x + 8 * n <= ScreenW; x++) {
      // If the text stood here, this pixel would be lit in its colour, so one colour is tried at
      // each place instead of all sixteen.
      int colour = getpixel(x + fx, y + fy);
      int k = 0;
      while (k < n && cell_is(x + 8 * k, y, static_cast<unsigned char>(S[k]), colour, Run::Across)) k++;
      if (k == n) return true;
    }
  return false;
}

::testing::AssertionResult shows_upward(int x, int y, const std::string& S, int colour) {
  return text_stands(x, y, S, colour, Run::Upward);
}

Framebuffer snapshot() { return framebuffer(); }

int changed_outside(const Framebuffer& before, std::initializer_list<Rect> except) {
  int n = 0;
  for (int y = 0; y < ScreenH; y++)
    for (int x = 0; x < ScreenW; x++) {
      bool skip = false;
      for (const Rect& r : except) skip = skip || r.holds(x, y);
      if (!skip) n += before.px[y][x] != framebuffer().px[y][x];
    }
  return n;
}

namespace {

// Reads what is there of fd into out, waiting at most `ms` for the first
// byte; false at the end of the output.
bool read_some(int fd, std::string& out, int ms) {
  // A timeout also returns true, which means only that the end has not been seen. Callers need a
  // deadline of their own to stop asking.
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return true;
  char buf[512];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  out.append(buf, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

bool finishes_within(int seconds, const std::function<void()>& fn) {
  pid_t pid = fork();
  if (pid == 0) {
    // The alarm is left to its default action, which kills the child. WIFEXITED is then false and
    // the caller gets false.
    alarm(static_cast<unsigned>(seconds));
    // An exception counts as finishing: it is swallowed and the child still exits with 0.
    try {
      fn();
    } catch (...) {
    }
    // _exit skips static destructors and the flushing of stdio buffers copied from the parent.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HeldReplay::start(const std::string& dir, const std::string& script) {
  WriteBytes(dir + "/keys.txt", script);
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(VELMAR_BINARY_DIR "/velmar-replay", "velmar-replay", "keys.txt", "--hold", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent must give up its copy of the writing end, or reading would never meet the end of
  // the output after the child is gone.
  close(fds[1]);
  out = fds[0];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (output.find("holding\n") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    if (!read_some(out, output, 100)) break;
  return output.find("holding\n") != std::string::npos;
}

int HeldReplay::stop_with(int sig) {
  kill(pid, sig);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // The child has been reaped, so its number may be given to another process; -1 keeps the
      // destructor from killing that one.
      pid = -1;
      while (std::chrono::steady_clock::now() < deadline && read_some(out, output, 100)) {
      }
      return status;
    }
    // Reading while waiting keeps the child from blocking on a full pipe. Once the output has
    // ended, read_some returns at once, and the sleep keeps this loop from spinning.
    if (!read_some(out, output, 100)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

HeldReplay::~HeldReplay() {
  // Still positive if stop_with was not called or gave up after its ten seconds; the wait after
  // the kill leaves no zombie.
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  if (out >= 0) close(out);
}

std::string g(double v, int N) {
  char S[40];
  std::snprintf(S, sizeof S, "%.*g", N, v);
  return S;
}

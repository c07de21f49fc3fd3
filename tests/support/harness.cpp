#include "tests/support/harness.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/bessel.h"
#include "platform/font8x8.h"

void use_keys(const std::string& script) {
  std::vector<ScriptStep> steps;
  std::string bad;
  if (!parse_script(script, steps, bad)) ADD_FAILURE() << "bad script token: " << bad;
  script_backend_start(std::move(steps));
}

TestRecord started_record() {
  TestRecord t;
  ComputeBessel(t);
  t.Nprec = 5;
  t.function = 1;
  initgraph();
  return t;
}

int px(int x, int y) { return getpixel(x, y); }

namespace {

bool cell_is(int x, int y, unsigned char c, int colour) {
  const std::uint8_t* g = font8x8_glyph(c);
  for (int gy = 0; gy < 8; gy++)
    for (int gx = 0; gx < 8; gx++) {
      bool on = g[gy] & (0x80 >> gx);
      if (on != (getpixel(x + gx, y + gy) == colour)) return false;
    }
  return true;
}

}  // namespace

bool shows_anywhere(const std::string& S) {
  if (S.empty()) return true;
  // The first lit pixel of the first glyph gives the colour to try.
  const std::uint8_t* g = font8x8_glyph(static_cast<unsigned char>(S[0]));
  int fx = -1, fy = -1;
  for (int gy = 0; gy < 8 && fx < 0; gy++)
    for (int gx = 0; gx < 8 && fx < 0; gx++)
      if (g[gy] & (0x80 >> gx)) fx = gx, fy = gy;
  if (fx < 0) return false;
  int width = 8 * static_cast<int>(S.size());
  for (int y = 0; y + 8 <= ScreenH; y++)
    for (int x = 0; x + width <= ScreenW; x++) {
      int colour = getpixel(x + fx, y + fy);
      std::size_t k = 0;
      while (k < S.size() && cell_is(x + 8 * static_cast<int>(k), y, static_cast<unsigned char>(S[k]), colour)) k++;
      if (k == S.size()) return true;
    }
  return false;
}

std::string text_at(int x, int y, int n, int colour) {
  std::string s;
  for (int k = 0; k < n; k++) {
    char found = '?';
    for (int c = 32; c < 127; c++)
      if (cell_is(x + 8 * k, y, static_cast<unsigned char>(c), colour)) {
        found = static_cast<char>(c);
        break;
      }
    s += found;
  }
  return s;
}

bool shows(int x, int y, const std::string& S, int colour) {
  return text_at(x, y, static_cast<int>(S.size()), colour) == S;
}

int count_colour(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += getpixel(x, y) == colour;
  return n;
}

namespace {

// The temporary folders of this test process, removed when it ends (not
// when a child forked by a test ends).
struct TempDirs {
  pid_t owner = getpid();
  std::vector<std::string> dirs;
  ~TempDirs() {
    if (getpid() != owner) return;
    std::error_code ignored;
    for (const std::string& d : dirs) std::filesystem::remove_all(d, ignored);
  }
};

TempDirs temp_dirs;

// The home folder of the tests is a fresh folder of their own: a recovery
// copy that cannot stay beside the tests goes there, not to the user's.
struct OwnHome {
  OwnHome() {
    char tmpl[] = "/tmp/velmar-home-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return;
    temp_dirs.dirs.push_back(tmpl);
    setenv("HOME", tmpl, 1);
  }
};

OwnHome own_home;

}  // namespace

std::string make_temp_dir() {
  char tmpl[] = "/tmp/velmar-test-XXXXXX";
  char* d = mkdtemp(tmpl);
  if (!d) ADD_FAILURE() << "mkdtemp failed";
  if (d) temp_dirs.dirs.push_back(d);
  return d ? d : "/tmp";
}

std::string run_replay(const std::string& dir, const std::string& script, int* status) {
  std::string path = dir + "/keys.txt";
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(script.c_str(), f);
  std::fclose(f);
  std::string cmd = "cd '" + dir + "' && timeout 60 '" VELMAR_BINARY_DIR "/velmar-replay' keys.txt --shots . 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 256> buf;
  while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
  int rc = pclose(p);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

namespace {

// Reads what is there of fd into out, waiting at most `ms` for the first
// byte; false at the end of the output.
bool read_some(int fd, std::string& out, int ms) {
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
    alarm(static_cast<unsigned>(seconds));
    try {
      fn();
    } catch (...) {
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HeldReplay::start(const std::string& dir, const std::string& script) {
  std::string path = dir + "/keys.txt";
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(script.c_str(), f);
  std::fclose(f);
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
  close(fds[1]);
  out = fds[0];
  for (int i = 0; i < 100 && output.find("holding\n") == std::string::npos; i++)
    if (!read_some(out, output, 100)) break;
  return output.find("holding\n") != std::string::npos;
}

int HeldReplay::stop_with(int sig) {
  kill(pid, sig);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      while (std::chrono::steady_clock::now() < deadline && read_some(out, output, 100)) {
      }
      return status;
    }
    if (!read_some(out, output, 100)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

HeldReplay::~HeldReplay() {
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  if (out >= 0) close(out);
}

InDirectory::InDirectory(const std::string& dir) {
  char buf[4096];
  previous = getcwd(buf, sizeof buf) ? buf : ".";
  if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot enter " << dir;
}

InDirectory::~InDirectory() {
  if (chdir(previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous;
}

// Random-key soak: seeded streams of every kind of key through every screen,
// starting from valid and from damaged test files.  Nothing may crash, hang,
// lose a changed test or show a number that is none.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "app/main_loop.h"
#include "files/testfile.h"
#include "ui/keys.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

const char* const Named[] = {"Up",   "Down", "Left",      "Right", "Enter", "Enter", "Enter",
                             "Tab",  "Space", "Backspace", "Del",   "Home",  "End",   "PgUp",
                             "PgDn", "Ins",  "S-Tab",     "C-Left", "C-Right", "C-Home", "F11"};

const char* const NavigationKeys[] = {"Up", "Down", "Left", "Right", "Enter", "Enter", "Enter", "Enter",
                                      "Tab", "Home", "PgDn", "C-Left"};

// One random key token.  An editing walk types much into the fields; a
// viewing walk types nothing and toggles nothing, so that a valid test stays
// valid and the walk goes through the analysis screens and their redraws.
// Both leave the program only now and then.
std::string random_token(std::mt19937& rng, bool editing) {
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  int r = pick(1000);
  if (!editing) {
    if (r < 500) return NavigationKeys[pick(sizeof NavigationKeys / sizeof *NavigationKeys)];
    r = 640 + pick(360);  // function keys, extended bytes, Esc
    if (r >= 910 && r < 950) r += 40;
  }
  if (r < 250) return std::string("\"") + "0123456789.-e"[pick(13)] + "\"";
  if (r < 330) {
    char c = static_cast<char>(33 + pick(94));
    if (c == '"') c = '\'';
    return std::string("\"") + c + "\"";
  }
  if (r < 640) return Named[pick(sizeof Named / sizeof *Named)];
  if (r < 840) return "F" + std::to_string(2 + pick(7));
  if (r < 860) return "F1";
  if (r < 880) return "F9";
  if (r < 910) return std::string(pick(2) ? "S-F" : pick(2) ? "C-F" : "A-F") + std::to_string(1 + pick(10));
  if (r < 950) return "byte:" + std::to_string(pick(256));
  if (r < 965) return "byte:0 byte:" + std::to_string(pick(256));
  if (r < 985) return "Esc";
  return "F12";
}

// The test files a soak starts from: the examples, and for an editing walk
// (which can mend them) some damaged files.
void lay_out_files(const std::string& dir, bool damaged_too) {
  for (const auto& e : fs::directory_iterator(VELMAR_SOURCE_DIR "/examples"))
    if (e.path().extension() == ".vlm") fs::copy_file(e.path(), dir + "/" + e.path().filename().string());
  struct { const char* name; const char* text; } damaged[] = {
      {"junk.vlm", "\x7f\x45\x4c\x46\x02\x01\x01\x00\xff\xfe garbage 1e400 -nan"},
      {"huge.vlm", "70000 1 0\n1e300 -1e300 5\n"},
      {"empty.vlm", ""},
      {"cut.vlm", "5 0 1\n1500 150 -1\n0 10 0.1\n10 20 0.2\n"}};
  if (!damaged_too) return;
  for (auto& d : damaged) {
    std::FILE* f = std::fopen((dir + "/" + d.name).c_str(), "wb");
    std::fputs(d.text, f);
    std::fclose(f);
  }
}

// Aborts the run when the program stops answering keys for too long.
class Watchdog {
 public:
  explicit Watchdog(long seed) : seed_(seed), thread_([this] { watch(); }) {}
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }

 private:
  void watch() {
    long last = -1;
    auto since = std::chrono::steady_clock::now();
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      long now_read = script_keys_read();
      auto now = std::chrono::steady_clock::now();
      if (now_read != last) {
        last = now_read;
        since = now;
      } else if (now - since > std::chrono::seconds(30)) {
        std::fprintf(stderr, "soak seed %ld: no key read for 30 s after key %ld\n", seed_, last);
        std::abort();
      }
    }
  }
  long seed_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::string bytes_of(const char* path) {
  std::string text;
  if (std::FILE* f = std::fopen(path, "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
  }
  return text;
}

int ended_changed = 0, ended_declined = 0;  // sessions that ended with a changed test

// True when a recovery copy holds exactly `bytes`.
bool kept_as_copy(const std::string& bytes) {
  std::error_code none;
  for (const auto& e : fs::directory_iterator(".velmar/unsaved", none))
    if (bytes_of(e.path().c_str()) == bytes) return true;
  return false;
}

// After a session that ended with a changed test, the test file holds the
// test that was in memory, unless the user's last choice in the save panel
// (still on the screen) was Esc or "Do not save": a recovery copy then
// holds it.
void expect_nothing_lost(const TestRecord& t, long seed, int session) {
  if (t.Modified != 1) return;
  ended_changed++;
  const std::string expected = TestFileText(t);
  if (bytes_of(t.Fname) == expected) return;
  bool panel_shown = px(98, 50) == 15 && px(100, 52) == 15 && px(260, 200) != 15;
  bool declined = t.special == SpEsc || px(260, 215) == 5;
  ended_declined++;
  EXPECT_TRUE(panel_shown && declined) << "seed " << seed << " session " << session << ": "
                                       << t.Fname << " lost the changes";
  EXPECT_TRUE(kept_as_copy(expected)) << "seed " << seed << " session " << session << ": "
                                      << t.Fname << " declined, and no recovery copy holds it";
}

// Whatever was typed, the screen and every report hold numbers only.
void expect_no_nan(long seed, int session) {
  for (const char* word : {"nan", "inf"})
    EXPECT_FALSE(shows_anywhere(word)) << "seed " << seed << " session " << session << ": the screen shows " << word;
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().extension() == ".res") {
      const std::string report = bytes_of(e.path().c_str());
      for (const char* word : {"nan", "inf"})
        EXPECT_EQ(report.find(word), std::string::npos)
            << "seed " << seed << " session " << session << ": " << e.path() << " holds " << word;
    }
}

// Runs `keys` random keys from `seed`; the program is started again each
// time it ends.  Returns the number of sessions.
int soak(long seed, int keys) {
  std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
  std::string script = "Enter ";
  const bool editing = seed % 2 == 1;
  for (int i = 0; i < keys; i++) script += random_token(rng, editing) + " ";
  std::vector<ScriptStep> steps;
  std::string bad;
  EXPECT_TRUE(parse_script(script, steps, bad)) << bad;
  std::string dir = make_temp_dir();
  lay_out_files(dir, editing);
  InDirectory in(dir);
  Watchdog dog(seed);
  script_backend_start(steps);
  int sessions = 0;
  for (;;) {
    static TestRecord t;
    t = TestRecord{};
    sessions++;
    try {
      RunVelmar(t);
    } catch (const KeysExhausted&) {
      expect_no_nan(seed, sessions);
      break;
    }
    expect_nothing_lost(t, seed, sessions);
    expect_no_nan(seed, sessions);
    std::vector<ScriptStep> rest(steps.end() - script_pending_bytes(), steps.end());
    if (rest.empty()) break;
    rest.insert(rest.begin(), ScriptStep{13, ""});
    steps = rest;
    script_backend_start(steps);
  }
  return sessions;
}

// Twenty walks of 5000 keys, 100,000 keys in all; odd seeds edit, even
// seeds view.  Each walk is a test of its own so that they run side by side.
class Soak : public ::testing::TestWithParam<long> {};

TEST_P(Soak, RandomKeysThroughEveryScreen) {
  const long seed = GetParam();
  const int keys = 5000;
  int sessions = soak(seed, keys);
  std::printf("seed %ld: soaked %d keys in %d sessions; %d ended with a changed test, %d of them not saved by choice\n",
              seed, keys, sessions, ended_changed, ended_declined);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Range(1L, 21L));

}  // namespace

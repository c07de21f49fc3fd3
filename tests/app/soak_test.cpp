// Random-key soak: seeded streams of every kind of key through every screen,
// starting from valid and from damaged test files.  Nothing may crash, hang,
// lose a changed test or show a number that is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "app/main_loop.h"
#include "files/testfile.h"
#include "platform/keyboard.h"
#include "platform/pc_keys.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/key_names.h"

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

// The walk's keys, handed to the program one byte at a time.  At each byte
// the walk notes what the program shows: the screen, or, once a session
// has shown a screen, the save step before the end (the next screen is
// none), whose keys it keeps.
struct Walk {
  std::deque<int> bytes;
  std::atomic<long> read{0};  // watched by the watchdog thread
  const Session* t = nullptr;
  std::set<ScreenId> screens; // every screen the walk was on when it asked for a key
  bool screen_shown = false;  // in this session
  std::vector<int> save_keys; // the bytes read in this session's last save step
};

Walk walk;

void present_nothing() {}

int next_walk_byte() {
  if (walk.bytes.empty()) throw KeysExhausted{};
  int b = walk.bytes.front();
  walk.bytes.pop_front();
  walk.read++;
  const Navigation& nav = walk.t->screen.nav;
  if (nav.next == ScreenId::Exit) {
    if (walk.screen_shown) walk.save_keys.push_back(b);
  } else if (nav.shown != ScreenId::Intro) {
    walk.screens.insert(nav.shown);
    walk.screen_shown = true;
  }
  return b;
}

const Backend walk_keys = {present_nothing, next_walk_byte};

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
      long now_read = walk.read;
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

// The user's last choice in the save panel, from the keys sent while it was
// up: the cursor starts on Overwrite and moves only with Up and Down, round
// the three options; the last key ended the panel.
enum class SaveChoice { None, Overwrite, DoNotSave, SaveAs, Esc };

SaveChoice save_choice(const std::vector<std::string>& keys) {
  if (keys.empty()) return SaveChoice::None;
  const SaveChoice options[3] = {SaveChoice::Overwrite, SaveChoice::DoNotSave, SaveChoice::SaveAs};
  int k = 0;
  for (std::size_t i = 0; i + 1 < keys.size(); i++) {
    if (keys[i] == "Down") k = (k + 1) % 3;
    if (keys[i] == "Up") k = (k + 2) % 3;
  }
  if (keys.back() == "Esc") return SaveChoice::Esc;
  return keys.back() == "Enter" ? options[k] : SaveChoice::None;
}

std::string joined(const std::vector<std::string>& keys) {
  std::string s;
  for (const std::string& k : keys) s += (s.empty() ? "" : " ") + k;
  return s.empty() ? "none" : s;
}

int ended_changed = 0, ended_declined = 0;  // sessions that ended with a changed test

// True when a recovery copy holds exactly `bytes`.
bool kept_as_copy(const std::string& bytes) {
  std::error_code none;
  for (const auto& e : fs::directory_iterator(".velmar/unsaved", none))
    if (ReadBytes(e.path().string()) == bytes) return true;
  return false;
}

// After a session that ended with a changed test, the test file holds the
// test that was in memory, unless the user's last choice in the save panel
// was Esc or "Do not save": a recovery copy then holds it.
void expect_nothing_lost(const Session& t, long seed, int session) {
  if (t.screen.Modified != 1) return;
  ended_changed++;
  const std::string expected = TestFileText(t.test);
  if (ReadBytes(t.screen.Fname) == expected) return;
  const std::vector<std::string> keys = key_names(walk.save_keys);
  SaveChoice choice = save_choice(keys);
  bool declined = choice == SaveChoice::Esc || choice == SaveChoice::DoNotSave;
  ended_declined += declined;
  EXPECT_TRUE(declined) << "seed " << seed << " session " << session << ": " << t.screen.Fname
                        << " lost the changes; the keys of the save step: " << joined(keys);
  EXPECT_TRUE(kept_as_copy(expected)) << "seed " << seed << " session " << session << ": " << t.screen.Fname
                                      << " declined, and no recovery copy holds it";
}

// Whatever was typed, the screen and every report hold numbers only.
void expect_no_nan(long seed, int session) {
  for (const char* word : {"nan", "inf"})
    EXPECT_FALSE(shows_anywhere(word)) << "seed " << seed << " session " << session << ": the screen shows " << word;
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().extension() == ".res") {
      const std::string report = ReadBytes(e.path().string());
      for (const char* word : {"nan", "inf"})
        EXPECT_EQ(report.find(word), std::string::npos)
            << "seed " << seed << " session " << session << ": " << e.path() << " holds " << word;
    }
}

// The screens of the program; the report (F8) counts as reached when the
// walk's folder holds a report.
std::set<ScreenId> reached(const std::string& dir) {
  std::set<ScreenId> screens = walk.screens;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".res") screens.insert(ScreenId::Report);
  return screens;
}

// Runs `keys` random keys from `seed`; the program is started again each
// time it ends.  Returns the number of sessions.
int soak(long seed, int keys, std::set<ScreenId>& screens) {
  std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
  std::string script;
  const bool editing = seed % 2 == 1;
  for (int i = 0; i < keys; i++) script += random_token(rng, editing) + " ";
  std::vector<ScriptStep> steps;
  std::string bad;
  EXPECT_TRUE(parse_script(script, steps, bad)) << bad;
  std::string dir = make_temp_dir();
  lay_out_files(dir, editing);
  InDirectory in(dir);
  static Session t;
  walk.bytes.clear();
  for (const ScriptStep& s : steps) walk.bytes.push_back(s.byte);
  walk.read = 0;
  walk.t = &t;
  walk.screens.clear();
  Watchdog dog(seed);
  set_backend(&walk_keys);
  int sessions = 0;
  while (!walk.bytes.empty()) {
    walk.bytes.push_front(ByteEnter);  // past the intro
    walk.screen_shown = false;
    walk.save_keys.clear();
    t = Session{};
    sessions++;
    try {
      RunVelmar(t);
    } catch (const KeysExhausted&) {
      expect_no_nan(seed, sessions);
      break;
    }
    expect_nothing_lost(t, seed, sessions);
    expect_no_nan(seed, sessions);
  }
  screens = reached(dir);
  return sessions;
}

std::string listed(const std::set<ScreenId>& screens) {
  std::string s;
  for (ScreenId n : screens) s += (s.empty() ? "" : " ") + ::testing::PrintToString(n);
  return s;
}

// Twenty walks of 5000 keys, 100,000 keys in all; odd seeds edit, even
// seeds view.  Each walk is a test of its own so that they run side by side.
// A viewing walk keeps a valid test and reaches every screen; an editing
// walk, whose changes often leave the mask invalid, reaches at least the
// load and setup panels it types into.
class Soak : public ::testing::TestWithParam<long> {};

TEST_P(Soak, RandomKeysThroughEveryScreen) {
  const long seed = GetParam();
  const int keys = 5000;
  std::set<ScreenId> screens;
  int sessions = soak(seed, keys, screens);
  std::printf("seed %ld: soaked %d keys in %d sessions; %d ended with a changed test, %d of them not saved by "
              "choice; screens reached: %s\n",
              seed, keys, sessions, ended_changed, ended_declined, listed(screens).c_str());
  const std::set<ScreenId> every = {ScreenId::Load,       ScreenId::Setup,       ScreenId::Readings, ScreenId::Surface,
                               ScreenId::Transverse, ScreenId::Diffraction, ScreenId::Stars,    ScreenId::Report};
  const std::set<ScreenId> panels = {ScreenId::Load, ScreenId::Setup};
  const std::set<ScreenId>& wanted = seed % 2 == 1 ? panels : every;
  EXPECT_TRUE(std::includes(screens.begin(), screens.end(), wanted.begin(), wanted.end()))
      << "seed " << seed << " reached the screens " << listed(screens) << ", not all of " << listed(wanted);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Range(1L, 21L),
                         [](const ::testing::TestParamInfo<long>& seed) { return std::to_string(seed.param); });

}  // namespace

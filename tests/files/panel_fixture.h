// Keys for the panels with actions between them: a file removed or the test
// marked changed at the moment the user would do it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "platform/keyboard.h"
#include "tests/support/harness.h"

struct HookedStep {
  std::string keys;              // the replay tool's key names
  std::function<void()> before;  // run before the first of these keys is read
};

namespace hooked {
inline std::deque<std::pair<int, std::function<void()>>>& queue() {
  static std::deque<std::pair<int, std::function<void()>>> q;
  return q;
}
inline void present() {}
inline int next_byte() {
  auto& q = queue();
  while (!q.empty()) {
    auto step = q.front();
    q.pop_front();
    if (step.second) step.second();
    if (step.first >= 0) return step.first;
  }
  throw KeysExhausted{};
}
inline const Backend backend = {present, next_byte};
}  // namespace hooked

// Runs fn with the keys of `steps`; true when fn returned by itself.
template <class F>
bool run_hooked(const std::vector<HookedStep>& steps, F fn) {
  auto& q = hooked::queue();
  q.clear();
  for (const HookedStep& s : steps) {
    std::vector<ScriptStep> parsed;
    std::string bad;
    if (!parse_script(s.keys, parsed, bad)) ADD_FAILURE() << "bad script token: " << bad;
    q.emplace_back(-1, s.before);
    for (const ScriptStep& p : parsed)
      if (p.byte >= 0) q.emplace_back(p.byte, nullptr);
  }
  set_backend(&hooked::backend);
  try {
    fn();
  } catch (const KeysExhausted&) {
    return false;
  }
  return true;
}

// The canonical 8-inch example's text with Nmask replaced, so that files
// can be told apart after a load.
inline std::string TestText(int nmask) {
  std::string s = ReadBytes(SourcePath("examples/mirror8.vlm"));
  return std::to_string(nmask) + s.substr(s.find(' '));
}

// A test file with the given modification time.
inline void MakeTest(const std::string& name, long sec, const std::string& text) {
  WriteBytes(name, text);
  timespec times[2] = {{sec, 0}, {sec, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

// Message box text position for a text of n characters at line y.
inline int MessageTextX(const std::string& S) { return 318 - 4 * static_cast<int>(S.size()) + 4; }

inline bool ShowsMessage(int y, const std::string& S, int colour) {
  return shows(MessageTextX(S), y + 4, S, colour);
}

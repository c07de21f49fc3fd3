/*
 * Runs the replay program on key scripts and checks its output, exit status and screen shots, then
 * tests parse_script directly. A script becomes a list of steps, each a key byte or a shot;
 * key_names turns bytes back into names, and the last test closes that circle. The runs each work
 * in a temporary folder, which also receives the shots.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/pc_keys.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/key_names.h"
#include "tests/support/png.h"

namespace {

// Esc leaves the load panel from a listed file: the folder holds one.
std::string dir_with_a_test() {
  std::string dir = make_temp_dir();
  std::fclose(std::fopen((dir + "/a.vlm").c_str(), "w"));
  return dir;
}

TEST(Replay, ShotsAndEnded) {
  std::string dir = dir_with_a_test();
  int status = -1;
  std::string out = run_replay(dir, "# the intro, then leave\nshot intro Enter shot load Esc\n", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "ended\n");
  std::vector<int> intro = read_png_indices(dir + "/intro.png");
  ASSERT_EQ(intro.size(), 640u * 480u);
  // Two diagonal neighbours, colours 15 and 1, mark the intro; on the load panel the second of
  // them is 0.
  EXPECT_EQ(intro[100 * 640 + 140], 15);
  EXPECT_EQ(intro[101 * 640 + 141], 1);
  EXPECT_EQ(intro[0], 0);
  for (int v : intro) ASSERT_GE(v, 0);
  std::vector<int> load = read_png_indices(dir + "/load.png");
  ASSERT_EQ(load.size(), 640u * 480u);
  EXPECT_EQ(load[101 * 640 + 141], 0);
}

TEST(Replay, WaitingWhenTheScriptRunsOut) {
  std::string dir = make_temp_dir();
  int status = -1;
  // Running out of keys is no failure: the status stays 0 and the shot already taken is complete.
  EXPECT_EQ(run_replay(dir, "Enter shot last", &status), "waiting\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_png_indices(dir + "/last.png").size(), 640u * 480u);
}

TEST(Replay, ShotAfterTheEndIsReported) {
  std::string dir = dir_with_a_test();
  std::string out = run_replay(dir, "Enter Esc shot late");
  EXPECT_NE(out.find("late"), std::string::npos);
  // The complaint about the shot does not replace the normal ending; the last six characters are
  // still the ended line.
  EXPECT_EQ(out.substr(out.size() - 6), "ended\n");
}

TEST(Replay, UnknownTokenIsAnErrorBeforeAnythingRuns) {
  std::string dir = make_temp_dir();
  int status = -1;
  std::string out = run_replay(dir, "shot first F13 Esc", &status);
  EXPECT_EQ(status, 2);
  EXPECT_NE(out.find("F13"), std::string::npos);
  // The script is parsed whole first, so even the shot ahead of the bad token leaves no file, and
  // the reader returns an empty vector.
  EXPECT_EQ(read_png_indices(dir + "/first.png").size(), 0u);
}

TEST(ReplayScript, TokensGiveTheirBytes) {
  std::vector<ScriptStep> steps;
  std::string bad;
  ASSERT_TRUE(parse_script("S-F1 C-F10 A-F1 \"a b\" byte:0 byte:255 Space S-Tab F12 C-PgUp # F13\n"
                           "Backspace shot x",
                           steps, bad));
  std::vector<int> bytes;
  for (auto& s : steps) bytes.push_back(s.byte);
  // Extended keys give two bytes, a zero and a scan code, such as 0, 84 for S-F1. The comment
  // hides F13 up to the line break, and the shot step holds -1 in place of a byte.
  EXPECT_EQ(bytes, (std::vector<int>{0, 84, 0, 103, 0, 104, 'a', ' ', 'b', 0, 255, 32, 0, 15, 0,
                                     134, 0, 132, 8, -1}));
  EXPECT_EQ(steps.back().shot, "x");
  for (const char* t : {"F0", "F11x", "byte:256", "byte:-1", "S-F11", "\"open", "enter"}) {
    steps.clear();
    EXPECT_FALSE(parse_script(t, steps, bad)) << t;
  }
}

// The names the tests read keys back by are the script's own: every key a
// script names comes back under that name from its bytes.
TEST(ReplayScript, KeysReadBackUnderTheirScriptNames) {
  std::vector<std::string> names = {"C-Home", "C-End", "C-PgUp", "C-PgDn", "C-Left", "C-Right", "S-Tab",
                                    "Enter",  "Esc",   "Tab",    "Space",  "Backspace", "\"a\"", "\"7\""};
  for (const ExtendedKey& k : ExtendedKeys) {
    names.push_back(k.name);
    // Only F1 to F10 get the prefixes; S-F11 is refused above.
    if (k.plain >= scan::F1 && k.plain <= scan::F10)
      for (const char* prefix : {"S-", "C-", "A-"}) names.push_back(prefix + std::string(k.name));
  }
  for (const std::string& name : names) {
    std::vector<ScriptStep> steps;
    std::string bad;
    ASSERT_TRUE(parse_script(name, steps, bad)) << name;
    std::vector<int> bytes;
    for (const ScriptStep& s : steps) bytes.push_back(s.byte);
    EXPECT_EQ(key_names(bytes), std::vector<std::string>{name});
  }
  // A zero takes the next byte with it: 0, 200 has no name and prints as one pair, while 7 stands
  // alone.
  EXPECT_EQ(key_names({0, alt_scan('q'), 0, alt_scan('0'), 0, 200, 7}),
            (std::vector<std::string>{"A-q", "A-0", "byte:0 byte:200", "byte:7"}));
}

}  // namespace

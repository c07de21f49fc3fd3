// Test support: the whole program, headless, in a fresh folder that holds
// the 8-inch example, driven by scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/main_loop.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

class ProgramOnTheExample : public ::testing::Test {
 protected:
  std::string dir = make_temp_dir();
  InDirectory in{dir};
  Session t;  // the session as the last run left it
  void SetUp() override {
    std::filesystem::copy_file(VELMAR_SOURCE_DIR "/examples/mirror8.vlm", dir + "/mirror8.vlm");
  }
  // Runs the program from its start until its keys run out; the screen
  // then shows where they led.
  void run(const std::string& keys) {
    t = Session{};
    ASSERT_FALSE(run_with_keys(keys, [&] { RunVelmar(t); })) << keys;
  }
};

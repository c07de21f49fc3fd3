// A save killed at any point leaves the old file or the new one, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "files/testfile.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace {

// Records built here differ only by the arguments, so with one name the radius alone tells the old
// text from the new.
TestRecord test_named(const char* name, double roc) {
  TestRecord t;
  ReadFile(t, nullptr, 1);
  t.RoC = roc;
  t.Diam = 8;
  std::strcpy(t.Fname, name);
  return t;
}

TEST(InterruptedSave, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
  std::string dir = make_temp_dir();
  InDirectory in(dir);
  const TestRecord older = test_named("m.vlm", 96.5), newer = test_named("m.vlm", 1234.5);
  // The expected texts come from the same writer, under names the killed child never touches.
  TestRecord probe = test_named("old.txt", 96.5);
  ASSERT_TRUE(WriteTestFile(probe, probe.Fname));
  probe = test_named("new.txt", 1234.5);
  ASSERT_TRUE(WriteTestFile(probe, probe.Fname));
  const std::string old_text = ReadBytes("old.txt"), new_text = ReadBytes("new.txt");
  std::mt19937 rng(7);
  int seen_old = 0, seen_new = 0;
  for (int round = 0; round < 150; round++) {
    ASSERT_TRUE(WriteTestFile(older, older.Fname));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child saves without end and never returns into the test, so the kill can strike at any
    // step of a save.
    if (pid == 0) {
      for (;;) WriteTestFile(newer, newer.Fname);
    }
    // The wait is 0 to 4000 microseconds; the fixed seed repeats the delays, though not the
    // scheduling.
    usleep(std::uniform_int_distribution<unsigned>(0, 4000)(rng));
    kill(pid, SIGKILL);
    int status = 0;
    // Once the child is reaped it can write nothing more, so the read below sees the final state.
    waitpid(pid, &status, 0);
    const std::string text = ReadBytes("m.vlm");
    ASSERT_TRUE(text == old_text || text == new_text) << "round " << round << ": " << text.size() << " bytes";
    (text == old_text ? seen_old : seen_new)++;
  }
  // The kills fell both before and after a rename.
  EXPECT_GT(seen_old, 0);
  EXPECT_GT(seen_new, 0);
}

}  // namespace

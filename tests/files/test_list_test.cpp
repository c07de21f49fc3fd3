/*
 * Checks which files ListTestFiles accepts, how it orders them and which it drops when the table
 * is full. MakeFile sets explicit modification times, so the order does not hang on how fast files
 * are made, and Search returns the names found as strings.
 */
#include "files/testname.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/files.h"

namespace {

using TestList = InTempDir;

// A file with the given modification time (seconds, nanoseconds).
void MakeFile(const std::string& name, long sec, long nsec = 0) {
  WriteBytes(name, "x");
  timespec times[2] = {{sec, nsec}, {sec, nsec}};
  ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

std::vector<std::string> Search(int max = MaxVlm - 1) {
  // The table keeps names from earlier searches, so only the first n are taken.
  static char names[MaxVlm][NameLen];
  int n = ListTestFiles(names, max);
  return std::vector<std::string>(names, names + n);
}

TEST_F(TestList, OldestFirstEqualTimesByNameAnyCaseOfTheExtension) {
  MakeFile("newest.vlm", 3000);
  MakeFile("MIRROR.VLM", 1000);
  MakeFile("b.vlm", 2000, 5);
  MakeFile("a.Vlm", 2000, 5);
  // One nanosecond before a.Vlm and b.vlm, so whole seconds cannot place it.
  MakeFile("c.vlm", 2000, 4);
  MakeFile("notes.txt", 500);
  MakeFile("xvlm", 500);
  MakeFile("a.vlm.bak", 500);
  std::vector<std::string> want = {"MIRROR.VLM", "c.vlm", "a.Vlm", "b.vlm", "newest.vlm"};
  EXPECT_EQ(Search(), want);
}

TEST_F(TestList, OnlyOrdinaryVisibleFilesWhoseNamesFit) {
  MakeFile("plain.vlm", 100);
  MakeFile(".hidden.vlm", 100);
  MakeFile(".vlm", 100);
  ASSERT_EQ(mkdir("folder.vlm", 0755), 0);
  ASSERT_EQ(mkfifo("pipe.vlm", 0644), 0);
  // A link takes the time of its target: 100 ties with plain.vlm, and the name decides.
  ASSERT_EQ(symlink("plain.vlm", "link.vlm"), 0);
  ASSERT_EQ(symlink("missing", "dangling.vlm"), 0);
  // NameLen counts the closing NUL: this name has NameLen - 1 characters and just fits, the next
  // has one more.
  const std::string longest = std::string(NameLen - 1 - 4, 'n') + ".vlm";
  const std::string too_long = std::string(NameLen - 4, 'm') + ".vlm";
  MakeFile(longest, 50);
  MakeFile(too_long, 50);
  MakeFile("bad\x01name.vlm", 50);
  MakeFile("new\nline.vlm", 50);
  MakeFile("c:x.vlm", 60);
  std::vector<std::string> want = {longest, "c:x.vlm", "link.vlm", "plain.vlm"};
  EXPECT_EQ(Search(), want);
}

// Of more files than the table holds, the newest are kept, still oldest
// first.
TEST_F(TestList, AFullTableKeepsTheNewestNames) {
  // Created newest first, so that the directory order is no help.
  for (int i = 250; i >= 1; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "t%03d.vlm", i);
    MakeFile(name, 10000 + i);
  }
  std::vector<std::string> got = Search(199);
  ASSERT_EQ(got.size(), 199u);
  // Of 250 files the 51 oldest drop out, so entry 0 is t052 and entry 100 is t152.
  EXPECT_EQ(got.front(), "t052.vlm");
  EXPECT_EQ(got[100], "t152.vlm");
  EXPECT_EQ(got.back(), "t250.vlm");
  EXPECT_EQ(Search(3), (std::vector<std::string>{"t248.vlm", "t249.vlm", "t250.vlm"}));
  EXPECT_TRUE(Search(0).empty());
}

TEST_F(TestList, EmptyFolder) { EXPECT_TRUE(Search().empty()); }

}  // namespace

/*
 * Checks how a typed file name is classified, how a file's bytes are read, and how a name's ending
 * and stem are judged. The name checks set up real files, folders, pipes and links in the current
 * directory, then look at the disk again to see that checking changed nothing. The name goes in as
 * a writable buffer, because the check may replace it with the spelling found on disk.
 */
#include "files/testname.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/files.h"

namespace {

using TestNames = InTempDir;

TEST_F(TestNames, WhatATypedNameStandsFor) {
  WriteBytes("mirror.vlm", "3 1 0\n");
  ASSERT_EQ(mkdir("folder.vlm", 0755), 0);
  ASSERT_EQ(mkdir("sub", 0755), 0);
  ASSERT_EQ(mkfifo("pipe.vlm", 0644), 0);
  // The link's target does not exist; opening the link to create a file would make "nowhere",
  // which the last loop looks for.
  ASSERT_EQ(symlink("nowhere", "dangling.vlm"), 0);
  struct Case {
    std::string name;
    NameState want;
  } cases[] = {
      {"mirror.vlm", NameState::Exists},
      {"new.vlm", NameState::Free},
      {"MIRROR.vlm", NameState::Exists},
      {"Mirror.VLM", NameState::Exists},
      {"two words.vlm", NameState::Free},
      {"../x.vlm", NameState::Invalid},
      {"sub/x.vlm", NameState::Invalid},
      {"a\\b.vlm", NameState::Invalid},
      {"c:x.vlm", NameState::Invalid},
      {".x.vlm", NameState::Invalid},
      {".vlm", NameState::Invalid},
      {"", NameState::Invalid},
      {"tab\there.vlm", NameState::Invalid},
      {"bell\a.vlm", NameState::Invalid},
      {"folder.vlm", NameState::Invalid},
      {"pipe.vlm", NameState::Invalid},
      {"dangling.vlm", NameState::Invalid},
      {std::string(300, 'x') + ".vlm", NameState::Invalid},
  };
  for (const Case& c : cases) {
    // The check may rewrite its buffer, as for MIRROR.vlm, so it gets a copy and c.name keeps the
    // typed text for the message.
    std::string name = c.name;
    EXPECT_EQ(CheckTestName(name.data()), c.want) << c.name;
  }
  // Nothing was created, emptied or removed.
  EXPECT_EQ(ReadBytes("mirror.vlm"), "3 1 0\n");
  for (const char* gone : {"new.vlm", "two words.vlm", "../x.vlm", "sub/x.vlm", "nowhere"})
    EXPECT_FALSE(FileExists(gone)) << gone;
}

// A typed name in another case stands for the file and takes its spelling;
// with two such files neither is chosen.
TEST_F(TestNames, ATypedNameInAnotherCaseFindsTheFile) {
  WriteBytes("MIRROR8.VLM", "3 1 0\n");
  char typed[] = "mirror8.vlm";
  EXPECT_EQ(CheckTestName(typed), NameState::Exists);
  EXPECT_STREQ(typed, "MIRROR8.VLM");
  // Both differ from the typed name only in case, so this needs a file system that tells case
  // apart; otherwise the second write would land in the first file.
  WriteBytes("Twin.vlm", "3 1 0\n");
  WriteBytes("TWIN.vlm", "3 1 0\n");
  char twin[] = "twin.vlm";
  EXPECT_EQ(CheckTestName(twin), NameState::Free);
  EXPECT_STREQ(twin, "twin.vlm");
  EXPECT_FALSE(FileExists("twin.vlm"));
}

// Root reads every file: the check then runs in a child as an ordinary user.
NameState CheckAsUser(const char* given) {
  std::string copy = given;
  char* name = copy.data();
  if (geteuid() != 0) return CheckTestName(name);
  // Giving up root cannot be undone, so a child does it and hands the state back as its exit
  // status.
  pid_t pid = fork();
  if (pid == 0) {
    // The group goes first: after setuid the process may no longer change it. Status 100 marks a
    // failed switch and must differ from the NameState values.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
    _exit(static_cast<int>(CheckTestName(name)));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 100) << "could not become an ordinary user";
  return static_cast<NameState>(WEXITSTATUS(status));
}

TEST_F(TestNames, AnExistingUnreadableFileIsNeitherEmptiedNorRemoved) {
  // In a folder open to all, the ordinary user could remove or replace the file, so its survival
  // depends on the check alone.
  ASSERT_EQ(chmod(".", 0777), 0);
  WriteBytes("locked.vlm", "3 1 0\n");
  ASSERT_EQ(chmod("locked.vlm", 0), 0);
  EXPECT_EQ(CheckAsUser("locked.vlm"), NameState::Unreadable);
  ASSERT_EQ(chmod("locked.vlm", 0644), 0);
  EXPECT_EQ(ReadBytes("locked.vlm"), "3 1 0\n");
}

TEST_F(TestNames, ReadsOrdinaryFilesOnlyAndNeverWaits) {
  WriteBytes("a.vlm", "1");
  ASSERT_EQ(mkdir("d.vlm", 0755), 0);
  // A blocking open of a pipe without a writer would hang the test.
  ASSERT_EQ(mkfifo("p.vlm", 0644), 0);
  WriteBytes("c:x.vlm", "2");
  for (auto [name, first] : {std::pair{"a.vlm", '1'}, {"c:x.vlm", '2'}}) {
    std::string bytes;
    ASSERT_EQ(ReadTestBytes(name, &bytes), TestBytes::Read) << name;
    EXPECT_EQ(bytes, std::string(1, first));
  }
  for (auto [name, want] : {std::pair{"d.vlm", TestBytes::NotAFile}, {"p.vlm", TestBytes::NotAFile},
                            {"missing.vlm", TestBytes::Missing}, {"../a.vlm", TestBytes::Missing}}) {
    std::string bytes;
    EXPECT_EQ(ReadTestBytes(name, &bytes), want) << name;
  }
}

// The one check of a test file's name, and its stem.
TEST_F(TestNames, TestFileNamesAndStems) {
  struct Case {
    const char* name;
    bool test_file;
    const char* stem;
  } cases[] = {
      {"mirror8.vlm", true, "mirror8"}, {"MIRROR8.VLM", true, "MIRROR8"}, {"a.Vlm", true, "a"},
      {".vlm", false, ".vlm"},              {"vlm", false, "vlm"},            {"mirror8", false, "mirror8"},
      {"sub/x.vlm", false, "sub/x"},    {"x.vlm.bak", false, "x.vlm.bak"}, {".x.vlm", false, ".x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTestFileName(c.name), c.test_file) << c.name;
    EXPECT_EQ(TestStem(c.name), c.stem) << c.name;
  }
  // With the four-character ending this makes NameLen characters, one too many; the next line's
  // NameLen - 1 is the longest name accepted.
  EXPECT_FALSE(IsTestFileName((std::string(NameLen - 4, 'x') + ".vlm").c_str())) << "too long for the record";
  EXPECT_TRUE(IsTestFileName((std::string(NameLen - 5, 'x') + ".vlm").c_str()));
}

}  // namespace

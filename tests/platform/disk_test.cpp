// The one way to the disk: whole files whatever step fails, nothing but
// regular files read or replaced, and batches that are old or new when cut.
#include "platform/disk.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/disk_faults.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace {

using Disk = InTempDir;

// Old and New share no beginning and differ in length, 14 bytes against 40001, so a file cut short
// or mixed from both equals neither.
const std::string Old = "the old bytes\n";
const std::string New = std::string(40000, 'n') + "\n";

// No temporary of the writer is left in the folder.
std::string Temporaries(const std::string& dir = ".") {
  // The names are joined rather than counted, so a failed comparison with "" prints what was left
  // behind.
  std::string found;
  std::vector<std::string> names;
  ListFolder(dir.c_str(), &names);
  for (const std::string& n : names)
    if (n.rfind(TempPrefix, 0) == 0) found += n + " ";
  return found;
}

// Every step of a write over an old file, failed in turn: the file holds
// its old bytes or its new ones, the result says whether the new ones are
// there and safe, and no temporary is left.
TEST_F(Disk, AWholeFileIsOldOrNewWhicheverStepFails) {
  struct Case {
    const char* what;
    Existing existing;
    bool old_file;
    int error;  // 0: each operation's usual error
  } cases[] = {
      {"replacing a file", Existing::Replace, true, 0},
      {"a new file", Existing::Replace, false, 0},
      {"a new file never replacing one", Existing::Keep, false, 0},
      {"a file system without hard links", Existing::Keep, false, EPERM},
  };
  for (const Case& c : cases) {
    int steps = 0;
    // n is the operation to fail, counted from 1. The loop ends at the first n the write never
    // reaches: if a write takes 9 operations, the round with n = 10 runs without a fault and steps
    // becomes 9.
    for (int n = 1;; n++) {
      SCOPED_TRACE(std::string(c.what) + ", operation " + std::to_string(n) + " failing");
      // Each round starts in a folder without the f.txt of the round before; left there, it would
      // make the Existing::Keep cases return Exists instead of Written.
      TearDown();
      SetUp();
      if (c.old_file) WriteBytes("f.txt", Old);
      WriteResult r;
      bool fired;
      DiskOp op;
      {
        // The fault lasts only to the end of this block, so the reads, the search for temporaries
        // and the next write below run without it. What it saw is copied out before it goes.
        DiskFault fault(n, c.error);
        WriteRules rules;
        rules.existing = c.existing;
        r = WriteWholeFile("f.txt", New, rules);
        fired = fault.fired();
        op = fault.op();
      }
      if (!fired) {
        EXPECT_EQ(r, WriteResult::Written);
        EXPECT_EQ(ReadBytes("f.txt"), New);
        steps = n - 1;
        break;
      }
      SCOPED_TRACE(DiskOpName(op));
      const std::string now = ReadBytes("f.txt");
      // Written promises the new bytes, but another result does not promise the old ones: a step
      // that fails after the rename leaves the new file in place. Where there was no old file, ""
      // stands for a file that never came.
      if (r == WriteResult::Written)
        EXPECT_EQ(now, New);
      else
        EXPECT_TRUE(now == New || now == (c.old_file ? Old : "")) << now.size() << " bytes";
      EXPECT_EQ(Temporaries(), "");
      // The next write, without a fault, succeeds.
      EXPECT_EQ(WriteWholeFile("f.txt", New), WriteResult::Written);
    }
    // Guards the loop itself: were the operations not counted, no fault would fire, the first
    // round would end it and nothing would have been tested.
    EXPECT_GE(steps, 6) << c.what << ": open, attributes, write, sync, close, rename or link ...";
  }
}

// What a name may stand for: only a regular file is replaced, a link only
// within its folder; a pipe is refused at once, never opened to wait.
TEST_F(Disk, OnlyARegularFileIsReplacedAndALinkOnlyWithinItsFolder) {
  // The target lies in a second temporary folder, so out.txt leads out of the one written to,
  // while in.txt stays within it.
  std::string outside = make_temp_dir() + "/precious.txt";
  WriteBytes(outside, Old);
  WriteBytes("inside.txt", Old);
  ASSERT_EQ(symlink(outside.c_str(), "out.txt"), 0);
  ASSERT_EQ(symlink("inside.txt", "in.txt"), 0);
  ASSERT_EQ(symlink("nothing", "dangling.txt"), 0);
  ASSERT_EQ(mkfifo("pipe.txt", 0644), 0);
  ASSERT_EQ(mkdir("folder.txt", 0755), 0);
  WriteBytes("locked.txt", Old);
  // A rename over a file asks for write permission on the folder, not on the file, so the mode
  // 0444 alone would not keep the old bytes; the writer has to refuse by itself.
  ASSERT_EQ(chmod("locked.txt", 0444), 0);
  // output keeps the default rules, test follows links out of the folder, and fresh refuses a name
  // already taken.
  WriteRules output, test, fresh;
  test.links_anywhere = true;
  fresh.existing = Existing::Keep;
  struct Case {
    const char* path;
    // A reference, so the rules above must outlive the table.
    const WriteRules& rules;
    WriteResult want;
  } cases[] = {
      {"out.txt", output, WriteResult::LinkOut},
      {"out.txt", test, WriteResult::Written},
      {"in.txt", output, WriteResult::Written},
      {"dangling.txt", output, WriteResult::NotAFile},
      {"pipe.txt", output, WriteResult::NotAFile},
      {"folder.txt", output, WriteResult::NotAFile},
      {"locked.txt", output, WriteResult::Failed},
      {"inside.txt", fresh, WriteResult::Exists},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string before = Listing();
    EXPECT_EQ(WriteWholeFile(c.path, New, c.rules), c.want);
    // A refusal must leave the folder's listing as it was, for every row whose result is not
    // Written.
    if (c.want != WriteResult::Written) {
      EXPECT_EQ(Listing(), before);
    }
  }
  EXPECT_EQ(ReadBytes(outside), New) << "followed only where asked";
  // Written by way of in.txt; the later row that names inside.txt itself was refused with Exists.
  EXPECT_EQ(ReadBytes("inside.txt"), New);
  EXPECT_EQ(LookAt("in.txt", false).kind, FileKind::Link) << "a link stays a link";
  EXPECT_EQ(ReadBytes("locked.txt"), Old);
  EXPECT_EQ(Temporaries(), "");
}

TEST_F(Disk, AFileOfAnotherKindIsNotReplaced) {
  WriteBytes("picture.png", "\x89PNG old");
  WriteBytes("notes.png", "my notes");
  WriteBytes("empty.png", "");
  WriteRules png;
  // Judges the bytes already on the disk, not those to be written: notes.png is refused although
  // the new bytes begin like a PNG. The empty file passes only through head.empty(), as it has no
  // signature to match.
  png.replaces = [](std::string_view head) { return head.empty() || head.rfind("\x89PNG", 0) == 0; };
  EXPECT_EQ(WriteWholeFile("picture.png", "\x89PNG new", png), WriteResult::Written);
  EXPECT_EQ(WriteWholeFile("notes.png", "\x89PNG new", png), WriteResult::OtherKind);
  EXPECT_EQ(WriteWholeFile("empty.png", "\x89PNG new", png), WriteResult::Written);
  EXPECT_EQ(ReadBytes("notes.png"), "my notes");
  EXPECT_EQ(ReadBytes("picture.png"), "\x89PNG new");
}

TEST_F(Disk, ReadsOnlyRegularFilesWithinTheLimitAndNeverWaits) {
  WriteBytes("small", Old);
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  ASSERT_EQ(mkdir("folder", 0755), 0);
  ASSERT_EQ(symlink("small", "link"), 0);
  // 2 GB that take no room: refused by the size alone.
  int fd = open("huge", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 2LL << 30), 0);
  close(fd);
  struct Case {
    const char* name;
    bool follow;
    ReadStatus want;
  } cases[] = {
      {"small", true, ReadStatus::Read},       {"link", true, ReadStatus::Read},
      {"link", false, ReadStatus::NotRegular}, {"pipe", true, ReadStatus::NotRegular},
      {"folder", true, ReadStatus::NotRegular}, {"huge", true, ReadStatus::TooLarge},
      {"missing", true, ReadStatus::Missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand, so the check below shows that a read that fails clears the string instead
    // of leaving old contents in it.
    std::string bytes = "stale";
    ReadStatus got = ReadStatus::Failed;
    // Opening a pipe for reading normally waits for a writer, and this one has none, so the read
    // gets five seconds. _exit ends the process it is called in, so the lambda needs one of its
    // own; what it sets there does not come back, and the read is repeated below for its status
    // and bytes.
    ASSERT_TRUE(finishes_within(5, [&] {
      got = ReadWholeFile(c.name, 1 << 20, &bytes, nullptr, AT_FDCWD, c.follow);
      if (got != c.want) _exit(1);
    })) << "the read waited or gave another status";
    got = ReadWholeFile(c.name, 1 << 20, &bytes, nullptr, AT_FDCWD, c.follow);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(bytes, got == ReadStatus::Read ? Old : "");
  }
  std::string bytes;
  // One byte too few: 14 bytes against a limit of 13 are refused whole, not cut to fit.
  EXPECT_EQ(ReadWholeFile("small", Old.size() - 1, &bytes), ReadStatus::TooLarge);
  DiskFault fault(2);  // the open succeeds, the look at it fails
  EXPECT_EQ(ReadWholeFile("small", 1 << 20, &bytes), ReadStatus::Failed);
  EXPECT_EQ(bytes, "");
}

TEST_F(Disk, ADeviceIsNeverWritten) {
  // Making a device node takes privileges an ordinary user lacks, so there the test is skipped,
  // not failed.
  if (mknod("null.txt", S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device here";
  EXPECT_EQ(WriteWholeFile("null.txt", New), WriteResult::NotAFile);
  // The node is still a device after the refused write, not a regular file put in its place.
  EXPECT_EQ(LookAt("null.txt").kind, FileKind::Other);
  std::string bytes;
  EXPECT_EQ(ReadWholeFile("null.txt", 100, &bytes), ReadStatus::NotRegular);
}

// A batch cut short at any operation, as by a power cut or a kill: each
// file holds its old bytes or its new ones, whole.
TEST_F(Disk, ABatchKilledAtAnyStepLeavesEveryFileOldOrNew) {
  ASSERT_EQ(mkdir("sub", 0755), 0);
  const std::vector<std::string> paths = {"a.json", "b.json", "sub/c.csv", "d.json"};
  // The path is added to the bytes, so a file that received the contents meant for another is
  // caught as well.
  auto new_of = [&](const std::string& p) { return New + p; };
  int ops = 0;
  {
    for (const std::string& p : paths) WriteBytes(p, Old);
    // Operations count from 1, so a fault at 0 never fires and only counts. The count of this
    // undisturbed run sets how many kills follow.
    DiskFault count(0);
    WriteBatch batch;
    for (const std::string& p : paths) ASSERT_EQ(batch.Add(p.c_str(), new_of(p)), WriteResult::Written);
    for (const WriteBatch::Outcome& o : batch.Commit()) EXPECT_EQ(o.result, WriteResult::Written) << o.path;
    ops = count.calls();
  }
  ASSERT_GT(ops, 10);
  int seen_mixed = 0;
  for (int n = 1; n <= ops; n++) {
    SCOPED_TRACE("killed at operation " + std::to_string(n));
    for (const std::string& p : paths) WriteBytes(p, Old);
    // The kill ends the process it strikes, so the batch runs in a child and the parent looks at
    // the files afterwards. Temporaries are not checked here, since a killed process cannot clean
    // up.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      KillAtDiskOp(n);
      WriteBatch batch;
      for (const std::string& p : paths) batch.Add(p.c_str(), new_of(p));
      batch.Commit();
      // Reached only when the kill did not come; the child then ends normally and WIFSIGNALED
      // fails below. _exit keeps it from going on as a second copy of the test run.
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the kill came";
    int fresh = 0;
    for (const std::string& p : paths) {
      const std::string now = ReadBytes(p);
      EXPECT_TRUE(now == Old || now == new_of(p)) << p << ": " << now.size() << " bytes";
      fresh += now == new_of(p);
    }
    // Counts the kills that left some files new and others old. The promise holds for each file,
    // not for the batch as a whole, and without such a round the kills would have missed the
    // renames.
    seen_mixed += fresh > 0 && fresh < static_cast<int>(paths.size());
  }
  EXPECT_GT(seen_mixed, 0) << "some kills fell between the renames";
}

// A batch whose step fails tells which files were not written; those keep
// their old bytes, and no temporary is left.
TEST_F(Disk, ABatchSaysWhichFilesFailed) {
  const std::vector<std::string> paths = {"a.json", "b.json", "c.json"};
  for (int n = 1;; n++) {
    SCOPED_TRACE("operation " + std::to_string(n) + " failing");
    for (const std::string& p : paths) WriteBytes(p, Old);
    std::vector<WriteResult> added;
    std::vector<WriteBatch::Outcome> outcomes;
    bool fired;
    {
      DiskFault fault(n);
      WriteBatch batch;
      for (const std::string& p : paths) added.push_back(batch.Add(p.c_str(), New));
      outcomes = batch.Commit();
      fired = fault.fired();
    }
    // n has passed the batch's last operation, so every step has had its turn.
    if (!fired) break;
    std::size_t k = 0;
    for (std::size_t i = 0; i < paths.size(); i++) {
      const std::string now = ReadBytes(paths[i]);
      // Commit reports only on the files whose Add succeeded, in their order, so k moves on for
      // those alone; && skips k++ for the others. If adding b.json fails, a.json takes outcome 0
      // and c.json outcome 1.
      bool written = added[i] == WriteResult::Written && outcomes[k++].result == WriteResult::Written;
      if (written) {
        EXPECT_EQ(now, New) << paths[i];
      } else {
        // Either content is accepted for a file not reported as written, but never a part of one.
        EXPECT_TRUE(now == Old || now == New) << paths[i];
      }
    }
    EXPECT_EQ(Temporaries(), "");
  }
}

TEST_F(Disk, NumberedFilesTakeTheFirstFreeName) {
  // Neither a nor a/b exists yet, so OpenFolder has to make both. The descriptor is the caller's
  // to close.
  int dir = OpenFolder(AT_FDCWD, "a/b");
  ASSERT_GE(dir, 0);
  auto name_of = [](int n) { return "v" + std::to_string(n); };
  EXPECT_EQ(WriteNumberedFile(dir, name_of, "1"), "v1");
  EXPECT_EQ(WriteNumberedFile(dir, name_of, "2"), "v2");
  // The last argument is the number to start from: v3 and v4 are free, yet the file becomes v5.
  EXPECT_EQ(WriteNumberedFile(dir, name_of, "5", 5), "v5");
  {
    // The final step is a link because a link, unlike a rename, fails when the name exists, so no
    // numbered file is overwritten. Its failure for another reason gives an empty name.
    DiskFault fault(6);  // open, attributes, write, sync, close, then the link
    EXPECT_EQ(WriteNumberedFile(dir, name_of, "x"), "");
    EXPECT_EQ(fault.op(), DiskOp::Link);
  }
  CloseFolder(dir);
  EXPECT_EQ(ReadBytes("a/b/v2"), "2");
  EXPECT_EQ(Temporaries("a/b"), "");
  // planted/b would lead to the folder a/b made above, so only the link in the path can be the
  // cause of the refusal.
  ASSERT_EQ(symlink("a", "planted"), 0);
  EXPECT_LT(OpenFolder(AT_FDCWD, "planted/b"), 0) << "no part may be a link";
}

}  // namespace

// Every path on which the user writes a file, run again and again with its
// first, second ... disk operation failing, until it no longer reaches the
// one asked for.  Whichever step fails:
//   - every file it writes holds its old bytes or the whole new ones;
//   - a path that says it succeeded wrote every file;
//   - a path that did not is told to the user (a message on the screen, or
//     on stderr with a non-zero exit);
//   - no temporary is left, and the same path run again succeeds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "files/recovery.h"
#include "files/report.h"
#include "files/save_panel.h"
#include "files/testfile.h"
#include "tests/support/disk_faults.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/png.h"
#include "tests/support/records.h"

namespace {

namespace fs = std::filesystem;

const std::string OldPng = "\x89PNG\r\n\x1a\nthe old picture";

// The names of the temporaries of the writer anywhere below `dir`.
std::string Temporaries(const std::string& dir) {
  std::string found;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.path().filename().string().rfind(TempPrefix, 0) == 0) found += e.path().string() + " ";
  return found;
}

bool IsPng(const std::string& path) { return path.size() > 4 && path.substr(path.size() - 4) == ".png"; }

// A picture that decodes whole.
bool WholePng(const std::string& path) {
  return read_png_indices(path).size() == static_cast<std::size_t>(ScreenW * ScreenH);
}

// The bytes of each file, "" for none.
std::map<std::string, std::string> Contents(const std::vector<std::string>& files) {
  std::map<std::string, std::string> c;
  for (const std::string& f : files) c[f] = ReadBytes(f);
  return c;
}

// ---- The command line: each run in a child process.

struct Command {
  const char* what;
  std::vector<std::string> args;   // argv, the subcommand first
  std::vector<std::string> files;  // what it writes
  std::map<std::string, std::string> old;  // files there before, besides the tests
};

void PrintTo(const Command& c, std::ostream* os) { *os << c.what; }

struct Ran {
  int status = -1;
  bool fired = false;
  std::string err;
};

// A fresh folder with the tests the commands read: mirror8.vlm, a copy of
// it and one version in its history; no bessel.dat, so that every run
// reduces with the same computed table.
void MakeFolder(const Command& c) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(".", ec)) fs::remove_all(e.path(), ec);
  CopyExample("mirror8.vlm", ".");
  WriteBytes("copy.vlm", ReadBytes("mirror8.vlm"));
  fs::create_directories(".velmar/history/mirror8");
  WriteBytes(".velmar/history/mirror8/20240101-100000.vlm", TestText(3));
  // Fixed dates, so that every run draws the same pictures.
  for (const char* test : {"mirror8.vlm", "copy.vlm"}) SetModified(test, 1717236000);
  for (const auto& [path, bytes] : c.old) {
    fs::create_directories(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path());
    WriteBytes(path, bytes);
  }
}

// Runs `velmar ARGS` in this process; the exit status.
int RunCommand(const Command& c) {
  std::vector<std::string> args = c.args;
  args.insert(args.begin(), "velmar");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return run_command_line(static_cast<int>(args.size()), argv.data(), nullptr);
}

// Runs the command with its nth disk operation failing (0: none).
Ran RunFailing(const Command& c, int n, const std::string& err_file) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    close(fds[0]);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen(err_file.c_str(), "w", stderr)) _exit(99);
    int status;
    char fired;
    {
      DiskFault fault(n);
      status = RunCommand(c);
      fired = fault.fired() ? 'F' : 'N';
    }
    std::fflush(stdout);
    std::fflush(stderr);
    if (write(fds[1], &fired, 1) != 1) _exit(98);
    _exit(status);
  }
  close(fds[1]);
  Ran r;
  char fired = 'N';
  r.fired = read(fds[0], &fired, 1) == 1 && fired == 'F';
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = ReadBytes(err_file);
  return r;
}

class CommandFaults : public ::testing::TestWithParam<Command> {};

TEST_P(CommandFaults, EveryStepThatFailsLosesNothingAndIsTold) {
  const Command& c = GetParam();
  std::string dir = make_temp_dir(), err = make_temp_dir() + "/stderr";
  InDirectory in(dir);
  MakeFolder(c);
  const std::map<std::string, std::string> before = Contents(c.files);
  Ran clean = RunFailing(c, 0, err);
  ASSERT_EQ(clean.status, 0) << clean.err;
  const std::map<std::string, std::string> written = Contents(c.files);
  for (const auto& [f, bytes] : written) ASSERT_NE(bytes, before.at(f)) << f << " was not written";
  int n = 1;
  for (;; n++) {
    SCOPED_TRACE(std::string(c.what) + ": disk operation " + std::to_string(n) + " failing");
    MakeFolder(c);
    Ran r = RunFailing(c, n, err);
    if (!r.fired) {
      EXPECT_EQ(r.status, 0) << r.err;
      break;
    }
    // A picture may show less when a test could not be read (and that is
    // said), but it is whole.
    bool all_written = true;
    for (const auto& [f, bytes] : Contents(c.files)) {
      bool whole = bytes == written.at(f) || (IsPng(f) && bytes != before.at(f) && WholePng(f));
      EXPECT_TRUE(bytes == before.at(f) || whole) << f << ": " << bytes.size() << " bytes";
      all_written = all_written && whole;
    }
    if (r.status == 0) {
      EXPECT_TRUE(all_written) << "a run that failed to write says it succeeded";
    } else {
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err, "") << "a failure nobody is told of";
    }
    EXPECT_EQ(Temporaries("."), "");
    if (HasFailure()) break;
  }
  EXPECT_GT(n, 10) << "the path met the disk too seldom to be tried";
  // Run again without a fault, it writes everything.
  MakeFolder(c);
  Ran again = RunFailing(c, 0, err);
  EXPECT_EQ(again.status, 0) << again.err;
  for (const auto& [f, bytes] : Contents(c.files)) EXPECT_TRUE(bytes == written.at(f)) << f;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CommandFaults,
    ::testing::Values(
        Command{"report --json --csv",
                {"report", "mirror8.vlm", "--json", "--csv"},
                {"mirror8.res", "mirror8.json", "mirror8-zones.csv", "mirror8-profile.csv"},
                {{"mirror8.res", "old report"}, {"mirror8.json", "{\"old\": 1}"}, {"mirror8-zones.csv", "zone,old\n"}}},
        Command{"report --png",
                {"report", "copy.vlm", "--png", "pictures"},
                {"copy.res", "pictures/copy-F2.png", "pictures/copy-F4.png", "pictures/copy-F7.png"},
                {{"pictures/copy-F4.png", OldPng}}},
        Command{"compare -o", {"compare", "mirror8.vlm", "copy.vlm", "-o", "plot.png"}, {"plot.png"}, {{"plot.png", OldPng}}},
        Command{"compare --history -o",
                {"compare", "--history", "mirror8", "-o", "plot.png"},
                {"plot.png", "plot-progress.png"},
                {{"plot-progress.png", OldPng}}},
        Command{"mask -o", {"mask", "--diameter", "200", "--roc", "1600", "-o", "mask.svg"}, {"mask.svg"},
                {{"mask.svg", "<?xml version=\"1.0\"?><svg/>"}}},
        Command{"mask --test", {"mask", "--diameter", "200", "--roc", "1600", "--test", "new"}, {"new.vlm"}, {}},
        Command{"simulate -o", {"simulate", "mirror8.vlm", "--size", "32", "-o", "view.png"}, {"view.png"},
                {{"view.png", OldPng}}},
        Command{"simulate --series",
                {"simulate", "mirror8.vlm", "--size", "32", "--series", "series"},
                {"series/open.png", "series/view-001.png", "series/view-027.png", "series/positions.csv"},
                {{"series/view-001.png", OldPng}, {"series/positions.csv", "file,position\n"}}}),
    [](const ::testing::TestParamInfo<Command>& info) {
      std::string name;
      for (char ch : std::string(info.param.what))
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      return name;
    });

// A batch of reports killed at any step, as by a power cut: every output
// holds its old bytes or its new ones, whole.
TEST(BatchKilled, AReportBatchKilledAtAnyStepLeavesEveryOutputOldOrNew) {
  Command c{"report of three tests",
            {"report", "mirror8.vlm", "copy.vlm", "copy2.vlm", "--json", "--csv"},
            {},
            {}};
  for (const char* stem : {"mirror8", "copy", "copy2"}) {
    for (const char* end : {".res", ".json", "-zones.csv", "-profile.csv"}) c.files.push_back(std::string(stem) + end);
    c.old[std::string(stem) + ".json"] = "{\"old\": 1}";
    c.old[std::string(stem) + ".res"] = "old report";
  }
  std::string dir = make_temp_dir(), err = make_temp_dir() + "/stderr";
  InDirectory in(dir);
  auto make = [&] {
    MakeFolder(c);
    WriteBytes("copy2.vlm", ReadBytes("mirror8.vlm"));
  };
  make();
  const std::map<std::string, std::string> before = Contents(c.files);
  int ops = 0;
  {
    DiskFault count(0);
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunCommand(c), 0);
    testing::internal::GetCapturedStdout();
    ops = count.calls();
  }
  const std::map<std::string, std::string> written = Contents(c.files);
  int mixed = 0;
  for (int n = 1; n <= ops; n++) {
    SCOPED_TRACE("killed at disk operation " + std::to_string(n));
    make();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(99);
      KillAtDiskOp(n);
      _exit(RunCommand(c));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "not killed";
    int fresh = 0;
    for (const auto& [f, bytes] : Contents(c.files)) {
      EXPECT_TRUE(bytes == before.at(f) || bytes == written.at(f)) << f << ": " << bytes.size() << " bytes";
      fresh += bytes == written.at(f);
    }
    mixed += fresh > 0 && fresh < static_cast<int>(c.files.size());
    if (HasFailure()) break;
  }
  EXPECT_GT(mixed, 0) << "some kills fell between the renames of the batch";
}

// ---- The window: each path in this process, with scripted keys.

const std::string ReportFailedText = "Error: The report file could not be written. Press any key";

class WindowFaults : public InTempDir {
 protected:
  TestRecord t;
  std::string old_text;

  // A changed test named `name`, as the setup panel leaves it, and the
  // file mirror.vlm as it was before.
  void Fresh(const char* name) {
    TearDown();
    SetUp();
    t = mirror8();
    old_text = TestFileText(t);
    WriteBytes("mirror.vlm", old_text);
    WriteBytes("mirror.res", "old report");
    t.RoC = 97;
    std::strcpy(t.Fname, name);
    t.Modified = 1;
  }
};

// A save step through its keys; `file` is what it writes.
struct SaveCase {
  const char* what;
  const char* name;  // the test's name
  const char* keys;
  const char* file;
};

TEST_F(WindowFaults, ASaveThatFailsAtAnyStepKeepsTheOldFileAndSaysSo) {
  const SaveCase cases[] = {
      {"Overwrite", "mirror.vlm", "Enter", "mirror.vlm"},
      {"Save As", "mirror.vlm", "Up \"other\" Enter", "other.vlm"},
      {"a new test", "new.vlm", "", "new.vlm"},
  };
  for (const SaveCase& c : cases) {
    int n = 1;
    for (;; n++) {
      SCOPED_TRACE(std::string(c.what) + ": disk operation " + std::to_string(n) + " failing");
      Fresh(c.name);
      const std::string before = ReadBytes(c.file), want = TestFileText(t);
      bool ended, fired;
      testing::internal::CaptureStderr();
      {
        DiskFault fault(n);
        ended = run_with_keys(c.keys, [&] { SaveFile(t, t); });
        fired = fault.fired();
      }
      const std::string err = testing::internal::GetCapturedStderr();
      if (!fired) {
        EXPECT_TRUE(ended);
        EXPECT_EQ(ReadBytes(c.file), want);
        break;
      }
      const std::string now = ReadBytes(c.file);
      EXPECT_TRUE(now == before || now == want) << now.size() << " bytes";
      EXPECT_EQ(ReadBytes("mirror.vlm"), std::string(c.file) == "mirror.vlm" && now == want ? want : old_text);
      // Told, or asked: a name that cannot be looked at brings the panel.
      bool told = shows_anywhere("Error:") || shows_anywhere("Not a valid file name") ||
                  shows_anywhere("<F2> Save Panel");
      if (now != want) {
        EXPECT_TRUE(told) << "a failed save shown as done";
        EXPECT_EQ(t.Modified, 1) << "the changes are still in hand";
        EXPECT_DOUBLE_EQ(t.RoC, 97);
      }
      // What the history does not keep of the replaced file is said.
      if (now == want && before != "" && err.find("history") == std::string::npos) {
        bool kept = false;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(".velmar/history", ec))
          kept = kept || ReadBytes(e.path().string()) == before;
        EXPECT_TRUE(kept) << "the replaced version left the history silently";
      }
      EXPECT_EQ(Temporaries("."), "");
      // The program goes on: the same save, now without a fault, succeeds.
      Fresh(c.name);
      EXPECT_TRUE(run_with_keys(c.keys, [&] { SaveFile(t, t); }));
      EXPECT_EQ(ReadBytes(c.file), want);
      if (HasFailure()) break;
    }
    EXPECT_GT(n, 8) << c.what;
  }
}

TEST_F(WindowFaults, AReportThatFailsAtAnyStepKeepsTheOldOneAndSaysSo) {
  Fresh("mirror.vlm");
  ASSERT_TRUE(run_with_keys("", [&] { PrintRes(t, t, t); }));
  const std::string want = ReadBytes("mirror.res");
  int n = 1;
  for (;; n++) {
    SCOPED_TRACE("disk operation " + std::to_string(n) + " failing");
    Fresh("mirror.vlm");
    bool ended, fired;
    {
      DiskFault fault(n);
      ended = run_with_keys("", [&] { PrintRes(t, t, t); });
      fired = fault.fired();
    }
    if (!fired) break;
    const std::string now = ReadBytes("mirror.res");
    EXPECT_TRUE(now == "old report" || now == want) << now.size() << " bytes";
    if (now != want) {
      EXPECT_FALSE(ended) << "it waits on the message";
      EXPECT_TRUE(shows_anywhere(ReportFailedText));
    }
    EXPECT_EQ(Temporaries("."), "");
    EXPECT_TRUE(run_with_keys("", [&] { PrintRes(t, t, t); }));
    EXPECT_EQ(ReadBytes("mirror.res"), want);
    if (HasFailure()) break;
  }
  EXPECT_GT(n, 6);
}

// A recovery copy that fails at any step is written elsewhere (the home
// folder) or said to be lost; where it is said to be, it is whole.
TEST_F(WindowFaults, ARecoveryCopyIsWholeWhereItIsSaidToBe) {
  int n = 1;
  for (;; n++) {
    SCOPED_TRACE("disk operation " + std::to_string(n) + " failing");
    Fresh("mirror.vlm");
    bool fired;
    testing::internal::CaptureStderr();
    {
      DiskFault fault(n);
      KeepUnsaved(t, t);
      fired = fault.fired();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string kept = "it is kept in ";
    std::size_t at = err.find(kept);
    if (at != std::string::npos) {
      std::string path = err.substr(at + kept.size());
      path = path.substr(0, path.find('\n'));
      EXPECT_EQ(ReadBytes(path), TestFileText(t)) << path;
    } else {
      EXPECT_NE(err.find("could not be kept anywhere"), std::string::npos) << err;
    }
    EXPECT_EQ(Temporaries("."), "");
    if (!fired || HasFailure()) break;
  }
  EXPECT_GT(n, 6);
}

}  // namespace

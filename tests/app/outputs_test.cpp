// What the command line writes besides tests, as the user runs it: never
// over a test or a file of another kind, never through a link out of its
// folder or into a pipe, and a write cut short by a full disk or the file
// size limit leaves the previous output whole.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/app/command_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string OldJson = "{\"the\": \"previous export\"}\n";
const std::string OldPng = "\x89PNG\r\n\x1a\nthe previous picture";

struct Refusal {
  const char* what;
  std::function<void(const std::string& dir)> make;  // what stands in the folder
  const char* args;
  const char* says;        // in the message
  const char* untouched;   // a file that keeps its bytes
  const char* never_made;  // a file that must not appear ("" for none)
};

// Each output refused, with the reason named, the exit status 1, nothing
// written, and at once (a pipe never holds the program).
TEST(Outputs, NoOutputReplacesATestOrAFileOfAnotherKindOrGoesElsewhere) {
  std::string outside = make_temp_dir();
  WriteBytes(outside + "/precious.txt", "precious");
  const Refusal cases[] = {
      {"compare over a test", nullptr, "compare mirror8.vlm copy.vlm -o mirror8.vlm", "mirror8.vlm is a test file's name",
       "mirror8.vlm", ""},
      {"mask drawing over a test", nullptr, "mask --diameter 200 --roc 1600 -o four12.vlm", "four12.vlm is a test file's name",
       "four12.vlm", ""},
      {"mask drawing on the new test's name", nullptr, "mask --diameter 200 --roc 1600 --test f4 -o ./f4.vlm",
       "./f4.vlm is a test file's name", "mirror8.vlm", "f4.vlm"},
      {"in another case", nullptr, "mask --diameter 200 --roc 1600 -o F4.VLM --test f4", "F4.VLM is a test file's name",
       "mirror8.vlm", "f4.vlm"},
      {"a simulated view over a test", nullptr, "simulate mirror8.vlm --size 16 -o four12.vlm",
       "four12.vlm is a test file's name", "four12.vlm", ""},
      {"a drawing over notes", [](const std::string& d) { WriteBytes(d + "/notes.svg", "my notes"); },
       "mask --diameter 200 --roc 1600 -o notes.svg", "notes.svg is not an SVG drawing", "notes.svg", ""},
      {"a picture over the report", nullptr, "compare mirror8.vlm copy.vlm -o mirror8.res",
       "mirror8.res is not a PNG picture", "mirror8.res", ""},
      {"JSON through a link out of the folder",
       [&](const std::string& d) { ASSERT_EQ(symlink((outside + "/precious.txt").c_str(), (d + "/mirror8.json").c_str()), 0); },
       "report mirror8.vlm --json", "mirror8.json is a link out of its folder", "mirror8.vlm", ""},
      {"JSON into a pipe", [](const std::string& d) { ASSERT_EQ(mkfifo((d + "/mirror8.json").c_str(), 0644), 0); },
       "report mirror8.vlm --json", "mirror8.json is not a regular file", "mirror8.vlm", ""},
      {"CSV into a folder", [](const std::string& d) { fs::create_directory(d + "/mirror8-zones.csv"); },
       "report mirror8.vlm --csv", "mirror8-zones.csv is not a regular file", "mirror8.vlm", ""},
      {"a picture into a pipe", [](const std::string& d) { ASSERT_EQ(mkfifo((d + "/plot.png").c_str(), 0644), 0); },
       "compare mirror8.vlm copy.vlm -o plot.png", "plot.png is not a regular file", "mirror8.vlm", ""},
      {"a picture through a link out", [&](const std::string& d) {
         fs::create_directory(d + "/pictures");
         ASSERT_EQ(symlink((outside + "/precious.txt").c_str(), (d + "/pictures/copy-F2.png").c_str()), 0);
       },
       "report copy.vlm --png pictures", "copy-F2.png is a link out of its folder", "mirror8.vlm", ""},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    std::string dir = FolderWith({"mirror8", "four12"});
    WriteBytes(dir + "/copy.vlm", ReadBytes(dir + "/mirror8.vlm"));
    WriteBytes(dir + "/mirror8.res", "the report\n");
    if (c.make) c.make(dir);
    const std::string kept = ReadBytes(dir + "/" + c.untouched);
    Ran r;
    ASSERT_TRUE(finishes_within(20, [&] { RunVelmarIn(dir, c.args); })) << "the command hung";
    r = RunVelmarIn(dir, c.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir + "/" + c.untouched), kept);
    EXPECT_EQ(ReadBytes(outside + "/precious.txt"), "precious");
    if (c.never_made[0] != '\0') {
      EXPECT_FALSE(FileExists(dir + "/" + c.never_made));
    }
    EXPECT_FALSE(FileExists(dir + "/.velmar/history/mirror8")) << "no test was written";
  }
}

// A write cut short midway, by the file size limit or a full disk: the
// previous export stays whole, the failure is said.
TEST(Outputs, AWriteCutShortLeavesThePreviousExportWhole) {
  // A small disk in the folder "full" of the test's folder.
  std::string top = make_temp_dir(), full = top + "/full";
  fs::create_directory(full);
  bool small_disk = mount("tmpfs", full.c_str(), "tmpfs", 0, "size=24k") == 0;
  struct Case {
    const char* what;
    const char* sub;     // the folder of the test and its outputs
    const char* before;  // shell words run first
    const char* args;
    const char* file;
    std::string old;
    const char* says;
  } cases[] = {
      {"JSON beyond the file size limit", ".", "ulimit -f 4;", "report mirror8.vlm --json", "mirror8.json", OldJson,
       "File too large"},
      {"a picture beyond the file size limit", ".", "ulimit -f 4;", "compare mirror8.vlm copy.vlm -o plot.png",
       "plot.png", OldPng, "File too large"},
      {"JSON on a full disk", "full", "", "report full/mirror8.vlm --json", "mirror8.json", OldJson, "No space left"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool on_small_disk = std::string(c.sub) == "full";
    if (on_small_disk && !small_disk) continue;
    std::string run_in = on_small_disk ? top : make_temp_dir(), dir = run_in + "/" + c.sub;
    CopyExample("mirror8.vlm", dir);
    WriteBytes(dir + "/copy.vlm", ReadBytes(dir + "/mirror8.vlm"));
    WriteBytes(dir + "/" + c.file, c.old);
    // What is left of the small disk is filled.
    if (on_small_disk) WriteBytes(dir + "/filler", std::string(24 << 10, 'x'));
    Ran r = RunVelmarIn(run_in, c.args, c.before);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir + "/" + c.file), c.old);
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_NE(e.path().filename().string().rfind(".velmar-save-", 0), 0u) << e.path();
  }
  if (small_disk) umount(full.c_str());
}

}  // namespace

/*
 * Drives SaveFile with scripted keys in a temporary folder and checks the screen, the files on
 * disk and the record afterwards. Changed puts an edited test in t, Run feeds the keys, and
 * Written gives the bytes a successful save must leave. Run is true when the step ended by itself
 * and false when it still wanted a key after the script, and then its last screen stays up for the
 * pixel and text checks.
 */
#include "files/save_panel.h"

#include <dirent.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "app/main_loop.h"
#include "files/testfile.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace {

const std::string NotSaved = " Error: The test could not be saved, press any key ";
const std::string BadName = " Not a valid file name, please re-enter, do not use an extension ";
const std::string OldText = "3 1 0\nthe old file\n";

class SaveStep : public InTempDir {
 protected:
  TestRecord t;
  void SetUp() override {
    InTempDir::SetUp();
    Changed("mirror.vlm");
  }
  // A changed test named `name`, as the setup panel leaves it.
  void Changed(const char* name) {
    // The null file makes ReadFile fill in the values of a new test, RoC 0 among them, so it has
    // to run before the assignments below.
    t = started_record();
    ReadFile(t, nullptr, 1);
    t.RoC = 96.5;
    t.Diam = 8;
    std::strcpy(t.Fname, name);
    t.Modified = 1;
  }
  bool Run(const std::string& keys) {
    return run_with_keys(keys, [&] { SaveFile(t, t); });
  }
  // The bytes the writer gives for this record.
  std::string Written() { return TestFileText(t); }
};

TEST_F(SaveStep, AnUnchangedTestShowsAndWritesNothing) {
  WriteBytes("mirror.vlm", OldText);
  t.Modified = 0;
  setcolor(14);
  rectangle(10, 10, 20, 20);
  ASSERT_TRUE(Run(""));
  EXPECT_EQ(ReadBytes("mirror.vlm"), OldText);
  EXPECT_EQ(px(10, 10), Yellow);
  // The outline from 10 to 20 is 11 pixels a side: 4 * 11 less the 4 corners counted twice is 40.
  EXPECT_EQ(count_colour(0, 0, 639, 479, Yellow), 40);
}

TEST_F(SaveStep, ANewTestIsWrittenWithoutAPanel) {
  setcolor(14);
  rectangle(10, 10, 20, 20);
  ASSERT_TRUE(Run(""));
  EXPECT_EQ(ReadBytes("mirror.vlm"), Written());
  EXPECT_EQ(count_colour(0, 0, 639, 479, Yellow), 40) << "the screen is untouched";
  EXPECT_EQ(Listing(), "mirror.vlm\n");
}

TEST_F(SaveStep, PanelLayout) {
  WriteBytes("mirror.vlm", OldText);
  // The empty script leaves the panel waiting for its first key, so the checks see it as first
  // drawn, with the cursor on Overwrite.
  ASSERT_FALSE(Run(""));
  for (auto [x, y] : {std::pair{98, 50}, {542, 402}, {100, 52}, {540, 400}, {98, 300}, {540, 120}})
    EXPECT_EQ(px(x, y), White) << x << "," << y;
  EXPECT_EQ(px(99, 51), Black);
  EXPECT_TRUE(shows_message(44, " <F2> Save Panel -- mirror.vlm ", White));
  EXPECT_EQ(px(message_text_x(" <F2> Save Panel -- mirror.vlm ") - 2, 46), DarkGray);
  // Characters are 8 pixels wide, so a centred text starts 4 pixels per character left of 320: 20
  // characters start at 240, and the 27 of the next line at 212.
  EXPECT_TRUE(shows(320 - 4 * 20, 150, "Please select one of", White));
  EXPECT_TRUE(shows(320 - 4 * 27, 165, "the following Save options:", White));
  EXPECT_TRUE(shows(264, 204, "Overwrite", Cyan));
  EXPECT_EQ(px(262, 202), Blue);
  EXPECT_EQ(px(260, 200), Magenta);
  // The box is sized for the longest choice, Do not save: 260 + 11 * 8 = 348.
  EXPECT_EQ(px(348, 214), Magenta) << "11 characters wide";
  EXPECT_TRUE(shows(264, 219, "Do not save", Green));
  EXPECT_TRUE(shows(264, 234, "Save As:", White));
  EXPECT_EQ(px(262, 232), Black);
  EXPECT_TRUE(shows_message(440, " Press <enter> to Overwrite file ", Yellow));
  EXPECT_EQ(count_colour(0, 456, 639, 479, LightGray), 0) << "no key menu";
}

TEST_F(SaveStep, ALongNameIsShortenedInTheTitle) {
  const std::string name = std::string(60, 'n') + "-end.vlm";
  Changed(name.c_str());
  WriteBytes(name, OldText);
  ASSERT_FALSE(Run(""));
  // With the full name of 68 characters the title would take 89, or 712 pixels on a screen 640
  // wide. Keeping the first 27 and the last 28 around a ~ gives 77 characters, or 616 pixels.
  const std::string title = " <F2> Save Panel -- " + std::string(27, 'n') + "~" + std::string(20, 'n') +
                            "-end.vlm ";
  EXPECT_TRUE(shows_message(44, title, White));
  EXPECT_GT(message_text_x(title), 0);
  ASSERT_TRUE(Run("Enter"));
  EXPECT_EQ(std::string(t.Fname), name);
  EXPECT_EQ(ReadBytes(name), Written());
}

// Root reads every file, so this runs the panel in a child as an ordinary user.
TEST_F(SaveStep, SaveAsAnUnreadableFileIsRefusedUntouched) {
  const std::string unreadable = " Error: A file of that name exists but cannot be read ";
  ASSERT_EQ(chmod(".", 0777), 0);
  WriteBytes("mirror.vlm", OldText);
  WriteBytes("locked.vlm", OldText);
  ASSERT_EQ(chmod("locked.vlm", 0), 0);
  pid_t pid = fork();
  if (pid == 0) {
    // The group has to change first, because after setuid the process may no longer do it. Code 2
    // tells a failed switch of user from a failed check.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    bool ended = Run("Up \"locked\" Enter");
    // 3 means the step ended instead of asking again, 1 a wrong message or a changed name. With
    // _exit the child does not return into the test framework and clean up the folder that the
    // parent still uses.
    _exit(ended ? 3 : shows_message(460, unreadable, White) && std::strcmp(t.Fname, "mirror.vlm") == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(chmod("locked.vlm", 0644), 0);
  EXPECT_EQ(ReadBytes("locked.vlm"), OldText);
}

TEST_F(SaveStep, PromptsAndHighlightFollowTheCursor) {
  WriteBytes("mirror.vlm", OldText);
  // lit is the highlighted row: 0 Overwrite, 1 Do not save, 2 Save As. The cursor wraps, so Up
  // from row 0 gives 2 and Up Down comes back to 0. Function keys, Left, Right and Space move
  // nothing, and Esc in the name field leaves the cursor there.
  struct Case {
    const char* keys;
    int lit;
    const char* prompt;
  } cases[] = {
      {"Down", 1, " Press <enter> for no action "},
      {"Down Down", 2, " Enter a new file name, then press <enter>, do not use an extension "},
      {"Up", 2, " Enter a new file name, then press <enter>, do not use an extension "},
      {"Up Down", 0, " Press <enter> to Overwrite file "},
      {"Up Up", 1, " Press <enter> for no action "},
      {"F3 Left Right Space", 0, " Press <enter> to Overwrite file "},
      {"Up Esc F4 Left", 2, " Enter a new file name, then press <enter>, do not use an extension "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Changed("mirror.vlm");
    EXPECT_FALSE(Run(c.keys));
    // The rows are sampled at y 202, 217 and 232; the pixel is 1, blue, in the lit row and 0,
    // black, in the other two.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(px(262, 202 + 15 * i), i == c.lit ? 1 : 0) << i;
    EXPECT_TRUE(shows_message(440, c.prompt, Yellow));
    EXPECT_EQ(ReadBytes("mirror.vlm"), OldText);
  }
  // Leaving "Save As:" draws its text back in the normal box.
  Changed("mirror.vlm");
  EXPECT_FALSE(Run("Up \"abc\" Down"));
  EXPECT_TRUE(shows(264, 234, "Save As:", White));
}

TEST_F(SaveStep, TheThreeOutcomes) {
  // Esc depends on the cursor: on the first two rows it ends the step without saving, but in the
  // name field it keeps the panel open, so Up Esc Down Enter wraps to Overwrite and saves. Save As
  // adds .vlm and stores the new name in Fname.
  struct Case {
    const char* keys;
    bool written;           // mirror.vlm rewritten
    const char* fname;      // the test's name afterwards
    const char* otherFile;  // other.vlm afterwards ("" none)
  } cases[] = {
      {"Enter", true, "mirror.vlm", ""},
      {"Down Down Down Enter", true, "mirror.vlm", ""},
      {"F5 F3 Enter", true, "mirror.vlm", ""},
      {"Down Enter", false, "mirror.vlm", ""},
      {"Esc", false, "mirror.vlm", ""},
      {"Down Esc", false, "mirror.vlm", ""},
      {"Up Esc Down Enter", true, "mirror.vlm", ""},
      {"Up \"other\" Enter", false, "other.vlm", "new"},
      {"Up \"abcdefghij\" Enter", false, "abcdefghij.vlm", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A fresh folder for each case, or files saved by one would still be there for the next.
    InTempDir::TearDown();
    InTempDir::SetUp();
    Changed("mirror.vlm");
    WriteBytes("mirror.vlm", OldText);
    ASSERT_TRUE(Run(c.keys));
    EXPECT_STREQ(t.Fname, c.fname);
    EXPECT_EQ(ReadBytes("mirror.vlm"), c.written ? Written() : OldText);
    if (std::string(c.otherFile) == "new") {
      EXPECT_EQ(ReadBytes("other.vlm"), Written());
    }
    // Modified stays 1 after a successful save too, so a caller cannot read the outcome from it.
    EXPECT_EQ(t.Modified, 1);
    if (std::string(c.fname) == "abcdefghij.vlm") {
      EXPECT_TRUE(FileExists("abcdefghij.vlm"));
    }
  }
}

TEST_F(SaveStep, SaveAsAnExistingTestOverwritesItWithoutAsking) {
  WriteBytes("mirror.vlm", OldText);
  WriteBytes("other.vlm", "other test\n");
  ASSERT_TRUE(Run("Up \"other\" Enter"));
  EXPECT_STREQ(t.Fname, "other.vlm");
  EXPECT_EQ(ReadBytes("other.vlm"), Written());
  EXPECT_EQ(ReadBytes("mirror.vlm"), OldText);
}

TEST_F(SaveStep, SaveAsRefusesNamesAndCreatesNothing) {
  // Working one folder down gives ../x a place to land inside the temporary folder, where the last
  // Listing would show it.
  ASSERT_EQ(mkdir("inner", 0755), 0);
  ASSERT_EQ(chdir("inner"), 0);
  WriteBytes("mirror.vlm", OldText);
  for (const char* name : {"../x", "a/b", ".x", "c:x"}) {
    SCOPED_TRACE(name);
    Changed("mirror.vlm");
    EXPECT_FALSE(Run(std::string("Up \"") + name + "\" Enter"));
    EXPECT_TRUE(shows_message(460, BadName, White));
    EXPECT_EQ(px(message_text_x(BadName) - 2, 462), Red);
    EXPECT_EQ(count_colour(264, 234, 350, 241, White), 0) << "an empty field again";
    EXPECT_STREQ(t.Fname, "mirror.vlm");
  }
  EXPECT_EQ(Listing(), "mirror.vlm\n");
  ASSERT_EQ(chdir(".."), 0);
  EXPECT_EQ(Listing(), "inner\n");
}

// The main loop keeps the screen that led to the save step: keys read in
// the panel do not change it.
TEST_F(SaveStep, FunctionKeysInThePanelDoNotChangeTheNextScreen) {
  const std::string text = TestText(3);
  MakeTest("mirror.vlm", 1000, text);
  Session s;
  // The hook edits the loaded test before the second group of keys is read, so F1 finds unsaved
  // work and leads through the save panel.
  auto changed = [&] {
    s.test.RoC = 100;
    s.screen.Modified = 1;
  };
  // The panel takes the keys after F1: F5 and F3 do nothing, Down Up returns to Overwrite and
  // Enter saves. The Load panel that F1 asked for then waits, so the loop has not ended.
  bool ended = run_hooked({{"Space Enter", nullptr}, {"F1 F5 F3 Down Up Enter", changed}},
                          [&] { RunVelmar(s); });
  EXPECT_FALSE(ended);
  EXPECT_EQ(s.screen.nav.shown, ScreenId::Load);
  EXPECT_TRUE(shows_message(8, " <F1> Load Panel ", White));
  // 3 1 0 and its newline take 6 characters, so the search from index 6 finds the space after the
  // old RoC, and the rest must be unchanged.
  EXPECT_EQ(ReadBytes("mirror.vlm"), "3 1 0\n100.000000" + text.substr(text.find(' ', 6)));
  // Esc on a screen: the panel once, then the end.
  MakeTest("mirror.vlm", 1000, "4" + text.substr(1));
  s = Session{};
  ended = run_hooked({{"Space Enter", nullptr}, {"Esc F2 Down Enter", changed}}, [&] { RunVelmar(s); });
  EXPECT_TRUE(ended);
  EXPECT_EQ(ReadBytes("mirror.vlm"), "4" + text.substr(1));
}

TEST_F(SaveStep, AFailedSaveIsToldAndLosesNothing) {
  // retry_fails is false only for Save As, where the lock is on other.vlm and the panel offered
  // again overwrites mirror.vlm. The new test has no file and so no first panel, but it gets one
  // after the failure.
  struct Case {
    const char* what;
    const char* keys;
    const char* locked;  // made immutable during the save
    const char* fname;   // the test's name before and after
    bool retry_fails;    // Overwrite in the panel offered again fails too
  } cases[] = {
      {"Overwrite a locked file", "Enter", "mirror.vlm", "mirror.vlm", true},
      {"Overwrite in a locked folder", "Enter", ".", "mirror.vlm", true},
      {"Save As a locked file", "Up \"other\" Enter", "other.vlm", "mirror.vlm", false},
      {"a new test in a locked folder", "", ".", "new.vlm", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InTempDir::TearDown();
    InTempDir::SetUp();
    Changed(c.fname);
    WriteBytes("mirror.vlm", OldText);
    WriteBytes("other.vlm", OldText);
    const std::string before = Listing();
    if (!SetImmutable(c.locked, true)) GTEST_SKIP() << "no immutable attribute here";
    bool ended = Run(c.keys);
    const std::string listing = Listing();
    ASSERT_TRUE(SetImmutable(c.locked, false));
    EXPECT_FALSE(ended) << "waits for a key";
    EXPECT_TRUE(shows_message(460, NotSaved, White));
    EXPECT_EQ(px(message_text_x(NotSaved) - 2, 462), Red);
    EXPECT_EQ(ReadBytes("mirror.vlm"), OldText);
    EXPECT_EQ(ReadBytes("other.vlm"), OldText);
    EXPECT_EQ(listing, before);
    EXPECT_STREQ(t.Fname, c.fname);
    EXPECT_EQ(t.Modified, 1);
    EXPECT_DOUBLE_EQ(t.RoC, 96.5);
    // After a key the panel offers the choices again; the step ends only
    // when the user declines (here Do not save) or a save succeeds.
    Changed(c.fname);
    ASSERT_TRUE(SetImmutable(c.locked, true));
    // The added Esc dismisses the error message; it is not an answer to the panel.
    ended = Run(std::string(c.keys) + " Esc");
    auto panel_again = shows_message(44, std::string(" <F2> Save Panel -- ") + c.fname + " ", White);
    Changed(c.fname);
    bool declined = Run(std::string(c.keys) + " Esc Down Enter");
    // Read before the retry, which in the Save As case succeeds and rewrites mirror.vlm.
    const std::string after_declining = ReadBytes("mirror.vlm");
    Changed(c.fname);
    bool retried = Run(std::string(c.keys) + " Esc Enter");
    ASSERT_TRUE(SetImmutable(c.locked, false));
    EXPECT_FALSE(ended);
    EXPECT_TRUE(panel_again);
    EXPECT_TRUE(declined);
    EXPECT_EQ(after_declining, OldText);
    EXPECT_EQ(retried, !c.retry_fails) << "a retry that fails again is told again";
    Changed(c.fname);
    EXPECT_TRUE(Run(std::string(c.keys) + " Esc Enter"));
    // For Save As the last run wrote other.vlm; mirror.vlm holds the same bytes from the retry
    // above, since Changed builds the same record each time.
    EXPECT_EQ(ReadBytes(c.fname), Written());
  }
}

TEST_F(SaveStep, AFullDiskLeavesTheOldFile) {
  ASSERT_EQ(mkdir("small", 0755), 0);
  if (mount("tmpfs", "small", "tmpfs", 0, "size=8k") != 0) GTEST_SKIP() << "cannot mount a tmpfs";
  ASSERT_EQ(chdir("small"), 0);
  WriteBytes("mirror.vlm", OldText);
  // mirror.vlm already uses part of the 8k, so 8192 more bytes cannot fit and the filler takes
  // what is left.
  WriteBytes("filler", std::string(8192, 'x'));
  bool overwrite = Run("Enter");
  auto overwrote_screen = shows_message(460, NotSaved, White);
  const std::string after = ReadBytes("mirror.vlm");
  Changed("new.vlm");
  // new.vlm does not exist, so this save starts without a panel, and the listing must not show a
  // file begun in vain.
  bool fresh = Run("");
  auto fresh_screen = shows_message(460, NotSaved, White);
  const std::string listing = Listing();
  ASSERT_EQ(chdir(".."), 0);
  ASSERT_EQ(umount("small"), 0);
  EXPECT_FALSE(overwrite);
  EXPECT_TRUE(overwrote_screen);
  EXPECT_EQ(after, OldText);
  EXPECT_FALSE(fresh);
  EXPECT_TRUE(fresh_screen);
  EXPECT_EQ(listing, "filler\nmirror.vlm\n");
}

// Save As where no new file can be made says that the folder cannot be
// written, not that the name is invalid; the name is typed again.  (On a
// full disk the name is taken and the write is what fails, as told above.)
TEST_F(SaveStep, SaveAsInALockedFolderSaysSo) {
  const std::string folder = " Error: This folder cannot be written, the test cannot be saved here ";
  WriteBytes("mirror.vlm", OldText);
  // An immutable folder takes no new names, so newname.vlm cannot be created although the name
  // itself is valid.
  if (!SetImmutable(".", true)) GTEST_SKIP() << "no immutable attribute here";
  bool ended = Run("Up \"newname\" Enter");
  bool created = FileExists("newname.vlm");
  ASSERT_TRUE(SetImmutable(".", false));
  EXPECT_FALSE(ended) << "the name is typed again";
  EXPECT_TRUE(shows_message(460, folder, 15));
  EXPECT_EQ(px(message_text_x(folder) - 2, 462), 4);
  EXPECT_FALSE(created);
  EXPECT_STREQ(t.Fname, "mirror.vlm");
}

}  // namespace

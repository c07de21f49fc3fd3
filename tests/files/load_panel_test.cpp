/*
 * Plays scripted keys into the load panel, in a temporary folder of generated tests, then checks
 * the pixels drawn, the record filled in and the files left behind. A run returning true means
 * that the panel closed by itself; false means that it was still open when the keys ran out, and
 * its screen can be examined. Entry 0 is the place for a typed name and the entries from 1 on are
 * files, newest first, so positions, highlights and expected file names all derive from an entry
 * number. The record outlives a run, so tests reset it where a later run must start fresh.
 */
#include "files/load_panel.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "ui/keys.h"

namespace {

const std::string SelectPrompt =
    " Select an existing or new file using the arrow keys, then press <enter> ";
const std::string NamePrompt = " Enter a file name and press <enter>, do not use an extension ";
const std::string BadName = " Not a valid file name, please re-enter, do not use an extension ";

class LoadPanelTest : public InTempDir {
 protected:
  TestRecord t;
  void SetUp() override {
    InTempDir::SetUp();
    t = started_record();
  }
  // n test files t001.vlm (oldest) .. tNNN.vlm (newest); t00i holds Nmask 2 + i % 10.
  void MakeTests(int n) {
    // The growing time stamps fix the panel's order: the highest number is the newest file and
    // becomes entry 1.
    for (int i = 1; i <= n; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "t%03d.vlm", i);
      MakeTest(name, 100000 + i, TestText(2 + i % 10));
    }
  }
  // One record serves as all three arguments, so whatever the panel changes through any of them
  // shows up in t.
  bool Run(const std::string& keys) {
    return run_with_keys(keys, [&] { LoadPanel(t, t, t); });
  }
};

struct Place {
  int x, y;
};

// Where entry k stands with N files shown.
Place EntryAt(int k, int N) {
  // Entries run down a column of Nrow + 1 places, then go on 120 pixels to the right. With N = 12,
  // Nrow is 3 and a column holds 4, so entry 11 is in column 2, row 3, at (328, 75). Below 12
  // files Nrow stays at 2, three places a column.
  int Nrow = N / 4 < 2 ? 2 : N / 4;
  return {88 + 120 * (k / (Nrow + 1)), 30 + 15 * (k % (Nrow + 1))};
}

// The entries drawn highlighted (blue fill inside the box).
std::vector<int> Highlighted(int N) {
  std::vector<int> lit;
  // The loop includes both 0 and N, since entry 0 stands beside the N files. Returning a list
  // rather than one number lets a test catch two highlights at once, or none.
  for (int k = 0; k <= N; ++k) {
    Place p = EntryAt(k, N);
    if (px(p.x + 2, p.y + 2) == 1) lit.push_back(k);
  }
  return lit;
}

TEST_F(LoadPanelTest, FrameTitleAndPromptOnAFileEntry) {
  MakeTests(1);
  ASSERT_FALSE(Run(""));
  // Points on two nested white rectangles; the black pixel checked next lies between them, so the
  // frame must be a double line.
  for (auto [x, y] : {Place{68, 14}, Place{572, 432}, Place{70, 16}, Place{570, 430}, Place{100, 14},
                      Place{68, 200}})
    EXPECT_EQ(px(x, y), White) << x << "," << y;
  EXPECT_EQ(px(69, 15), Black);
  EXPECT_TRUE(shows_message(8, " <F1> Load Panel ", White));
  // Two pixels left of the text is still inside the message's box, so this reads the box's fill
  // and not a letter.
  EXPECT_EQ(px(message_text_x(" <F1> Load Panel ") - 2, 10), DarkGray);
  EXPECT_TRUE(shows_message(440, SelectPrompt, Yellow));
  EXPECT_EQ(px(message_text_x(SelectPrompt) - 2, 442), Blue);
  EXPECT_EQ(t.nav.shown, ScreenId::Load);
  EXPECT_EQ(count_colour(0, 456, 639, 479, LightGray), 0) << "no key menu";
}

// Columns and rows for 0, 5, 12, 120 and 250 files; only 99 are ever shown,
// the newest, also when there are more than the name table's 199.
TEST_F(LoadPanelTest, EntriesFillColumnsFromTheTop) {
  struct Case {
    int files, shown;
    std::vector<std::pair<int, Place>> at;  // entry -> top-left corner
  } cases[] = {
      {0, 0, {{0, {88, 30}}}},
      {5, 5, {{0, {88, 30}}, {2, {88, 60}}, {3, {208, 30}}, {5, {208, 60}}}},
      {12, 12, {{3, {88, 75}}, {4, {208, 30}}, {11, {328, 75}}, {12, {448, 30}}}},
      {120, 99, {{24, {88, 390}}, {25, {208, 30}}, {99, {448, 390}}}},
      {250, 99, {{24, {88, 390}}, {25, {208, 30}}, {99, {448, 390}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    // Each case needs a folder without the files of the one before. The base class's steps do not
    // touch t, so it is reset separately below.
    InTempDir::TearDown();
    InTempDir::SetUp();
    MakeTests(c.files);
    t = started_record();
    ASSERT_FALSE(Run(""));
    // These two lines test EntryAt itself against positions written out by hand, as the checks
    // after them rely on it.
    for (auto [k, p] : c.at) EXPECT_EQ(EntryAt(k, c.shown).x, p.x) << k;
    for (auto [k, p] : c.at) EXPECT_EQ(EntryAt(k, c.shown).y, p.y) << k;
    // Newest first: entry k is file number files + 1 - k.
    for (int k = 1; k <= c.shown; ++k) {
      char name[24];
      // With 250 files, entry 1 is t250.vlm and entry 99 is t152.vlm; the older ones are not
      // drawn.
      std::snprintf(name, sizeof name, "t%03d.vlm", c.files + 1 - k);
      Place p = EntryAt(k, c.shown);
      EXPECT_TRUE(shows(p.x + 4, p.y + 4, name, k == 1 ? 3 : 2)) << k;
    }
    Place first = EntryAt(0, c.shown);
    // With files, entry 1 starts out chosen and entry 0 reads NEWFILE. In an empty folder entry 0
    // is chosen at once and is already the name field, hence the other prompt.
    if (c.files > 0) {
      EXPECT_TRUE(shows(first.x + 4, first.y + 4, "NEWFILE", White));
      EXPECT_EQ(px(first.x + 2, first.y + 2), Black);
      EXPECT_TRUE(shows_message(440, SelectPrompt, Yellow));
    } else {
      EXPECT_TRUE(shows_message(440, NamePrompt, Yellow));
    }
    EXPECT_EQ(Highlighted(c.shown), std::vector<int>{c.files > 0 ? 1 : 0});
    // Nothing beyond the last entry, and at most four columns.
    Place after = EntryAt(c.shown + 1, c.shown);
    // With 99 shown all four columns are full, and the next place would be at x = 568, on the
    // frame; the strip checked below covers that case.
    if (c.shown < 99) {
      EXPECT_EQ(count_colour(after.x, after.y, after.x + 104, after.y + 14, Green), 0);
    }
    EXPECT_EQ(count_colour(560, 17, 569, 429, Green) + count_colour(560, 17, 569, 429, Cyan), 0);
    // The count kept in the record may exceed the 99 entries drawn; it is bounded by the name
    // table instead.
    EXPECT_EQ(t.Nvlmfiles, std::min(c.files, MaxVlm - 1));
  }
}

// Up and Down step through all entries, 0 included, and wrap at both ends. Left and Right move by
// a whole column and stay put where no entry stands. With 5 files a column holds 3: Right goes
// from 1 to 4, and a second Right would need entry 7, so it stays. With 12 files a column holds 4,
// so Right Right Up Right goes 5, 9, 8, 12.
TEST_F(LoadPanelTest, ArrowKeysMoveAndWrap) {
  struct Case {
    int files;
    const char* keys;
    int lit;
  } cases[] = {
      {5, "Down", 2},
      {5, "Down Down", 3},
      {5, "Up", 0},
      {5, "Up Up", 5},
      {5, "Right", 4},
      {5, "Right Right", 4},
      {5, "Left", 1},
      {5, "Down Down Right", 3},
      {5, "Right Down", 5},
      {5, "Right Down Down", 0},
      {5, "Right Down Down Down", 1},
      {5, "Right Left", 1},
      {5, "F3 Space Home \"x\"", 1},
      {12, "Right Right Right", 9},
      {12, "Right Right Up Right", 12},
      {12, "Right Right Down Down Down", 12},
      {12, "Right Right Down Down Down Down", 0},
      {12, "Right Right Down Down Right", 11},
      {0, "Up", 0},
      {0, "Down Left Right", 0},
      {0, "Esc F3 F1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.files) + " files: " + c.keys);
    InTempDir::TearDown();
    InTempDir::SetUp();
    MakeTests(c.files);
    t = started_record();
    // No case may close the panel. That includes Esc on the name field of an empty folder, though
    // Esc on a file entry does end it.
    EXPECT_FALSE(Run(c.keys));
    EXPECT_EQ(Highlighted(c.files), std::vector<int>{c.lit});
    if (c.lit == 0) {
      EXPECT_TRUE(shows_message(440, NamePrompt, Yellow));
    } else {
      Place p = EntryAt(0, c.files);
      EXPECT_TRUE(shows(p.x + 4, p.y + 4, "NEWFILE", White)) << "NEWFILE drawn back";
    }
  }
}

TEST_F(LoadPanelTest, EnterLoadsTheChosenFile) {
  MakeTests(5);
  // Values that differ from the file's, so the checks below fail if loading leaves either one in
  // place.
  t.Modified = 1;
  t.RoC = 1234;
  ASSERT_TRUE(Run("Down Down Enter"));  // entry 3 is t003.vlm
  EXPECT_STREQ(t.Fname, "t003.vlm");
  EXPECT_EQ(t.Nmask, 5);
  EXPECT_EQ(t.NKE, 2);
  EXPECT_DOUBLE_EQ(t.RoC, 96.5);
  EXPECT_DOUBLE_EQ(t.KEdata[3][1], 0.083);
  EXPECT_EQ(t.nav.next, ScreenId::Setup);
  EXPECT_EQ(t.Modified, 0);
  EXPECT_EQ(t.nav.shown, ScreenId::Load);
}

TEST_F(LoadPanelTest, EscOnAFileEndsWithoutTheSetupPanel) {
  MakeTests(2);
  ASSERT_TRUE(Run("Esc"));
  EXPECT_EQ(t.nav.next, ScreenId::Exit);
}

TEST_F(LoadPanelTest, ANewNameBeginsANewTestAndCreatesNoFile) {
  MakeTests(1);
  // Leftovers of an earlier test, which must give way to the defaults of a new one.
  t.RoC = 50;
  t.Nmask = 9;
  ASSERT_TRUE(Run("Up \"mytest\" Enter"));
  EXPECT_STREQ(t.Fname, "mytest.vlm");
  EXPECT_EQ(t.Nmask, 3);
  EXPECT_EQ(t.RoC, 0.0);
  EXPECT_EQ(t.Def, -1.0);
  EXPECT_EQ(t.nav.next, ScreenId::Setup);
  EXPECT_EQ(t.Modified, 0);
  EXPECT_FALSE(FileExists("mytest.vlm"));
}

TEST_F(LoadPanelTest, ATypedNameOfAnExistingFileLoadsIt) {
  MakeTests(3);
  ASSERT_TRUE(Run("Up \"t002\" Enter"));
  EXPECT_STREQ(t.Fname, "t002.vlm");
  EXPECT_EQ(t.Nmask, 4);
}

// A name as long as velmar mask --test takes: 75 characters and ".vlm".
TEST_F(LoadPanelTest, TheNameFieldTakesLongNames) {
  // No Up is needed: the folder is empty, so the panel opens on the name field. Neither run
  // creates a file, so this holds for the second one too.
  ASSERT_TRUE(Run("\"abcdefghij\" Enter"));
  EXPECT_STREQ(t.Fname, "abcdefghij.vlm");
  ASSERT_TRUE(Run("\"" + std::string(76, 'x') + "\" Enter"));
  EXPECT_EQ(std::string(t.Fname), std::string(75, 'x') + ".vlm");
}

TEST_F(LoadPanelTest, RefusedNamesCreateNothingAnywhere) {
  // Both ../x and a/b lead to folders that exist, so only the check of the name can keep a file
  // from appearing there.
  ASSERT_EQ(mkdir("inner", 0755), 0);
  ASSERT_EQ(mkdir("inner/a", 0755), 0);
  ASSERT_EQ(chdir("inner"), 0);
  for (const char* keys : {"\"../x\" Enter", "\"a/b\" Enter", "\".x\" Enter", "\"c:x\" Enter",
                           "\"a\\b\" Enter", "\"a\" byte:7 Enter", "Enter"}) {
    SCOPED_TRACE(keys);
    t = started_record();
    EXPECT_FALSE(Run(keys));
    EXPECT_TRUE(shows_message(460, BadName, White));
    EXPECT_EQ(px(message_text_x(BadName) - 2, 462), Red) << "red box";
    // Typed again from an empty field.
    EXPECT_EQ(count_colour(92, 34, 188, 41, Cyan) + count_colour(92, 34, 188, 41, White), 0);
  }
  EXPECT_FALSE(FileExists("../x.vlm"));
  EXPECT_FALSE(FileExists("a/b.vlm"));
  EXPECT_FALSE(FileExists(".x.vlm"));
  // The message stays on the name field and goes when a file is chosen.
  MakeTest("f.vlm", 1000, TestText(3));
  t = started_record();
  // A file is listed now, so the panel opens on entry 1 and Up is needed to reach the name field.
  EXPECT_FALSE(Run("Up \"a/b\" Enter"));
  EXPECT_TRUE(shows_message(460, BadName, White));
  t = started_record();
  EXPECT_FALSE(Run("Up \"a/b\" Enter Down"));
  EXPECT_EQ(count_colour(0, 460, 639, 474, Red), 0);
  ASSERT_EQ(chdir(".."), 0);
}

TEST_F(LoadPanelTest, UpperCaseAndLongNamesAreListedAndLoad) {
  const std::string longName = "a-very-long-test-name.vlm";
  MakeTest("MIRROR.VLM", 1000, TestText(4));
  MakeTest(longName, 2000, TestText(6));
  ASSERT_FALSE(Run(""));
  Place p1 = EntryAt(1, 2), p2 = EntryAt(2, 2);
  // The entry shows the first five characters of the stem, a tilde, its last two and the
  // extension. The record must still receive the full name, as checked below.
  EXPECT_TRUE(shows(p1.x + 4, p1.y + 4, "a-ver~me.vlm", Cyan));
  EXPECT_TRUE(shows(p2.x + 4, p2.y + 4, "MIRROR.VLM", Green));
  EXPECT_EQ(count_colour(p1.x + 105, p1.y, 570, p1.y + 14, Cyan), 0) << "stays inside its box";
  t = started_record();
  ASSERT_TRUE(Run("Enter"));
  EXPECT_EQ(std::string(t.Fname), longName);
  EXPECT_EQ(t.Nmask, 6);
  t = started_record();
  ASSERT_TRUE(Run("Down Enter"));
  EXPECT_STREQ(t.Fname, "MIRROR.VLM");
  EXPECT_EQ(t.Nmask, 4);
}

// A CR LF file of the old system loads like the canonical one, silently.
TEST_F(LoadPanelTest, DosFileLoadsWithoutAMessage) {
  std::string text = TestText(3), crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The closing 0x1A is the end-of-file mark of DOS text files; it must not count as damage.
  MakeTest("MIRROR.VLM", 1000, crlf + "\x1a");
  // A file judged damaged would wait for another key, so ending on this single Enter shows that no
  // message came up.
  ASSERT_TRUE(Run("Enter"));
  EXPECT_EQ(t.nav.next, ScreenId::Setup);
  EXPECT_DOUBLE_EQ(t.KEdata[2][1], 0.042);
}

TEST_F(LoadPanelTest, ADamagedFileIsToldAndWaitsForAKey) {
  const std::string damaged = " Error: The file is damaged; what could not be read was reset ";
  MakeTest("bad.vlm", 1000, "70000 1 0\n96.5 eight -1\n");
  ASSERT_FALSE(Run("Enter"));
  EXPECT_TRUE(shows_message(460, damaged, White));
  EXPECT_EQ(px(message_text_x(damaged) - 2, 462), Red);
  EXPECT_TRUE(shows_message(440, " Press any key to continue ", Yellow));
  // The count 70000 is brought down to 15, and the word in the diameter's place leaves 0.
  EXPECT_EQ(t.Nmask, 15);
  EXPECT_EQ(t.Diam, 0.0);
  // Any key goes on to the setup panel, Esc included.
  for (const char* ack : {"Space", "Esc", "F3"}) {
    t = started_record();
    ASSERT_TRUE(Run(std::string("Enter ") + ack)) << ack;
    EXPECT_EQ(t.nav.next, ScreenId::Setup) << ack;
  }
}

TEST_F(LoadPanelTest, AFileGoneSinceTheListWasReadKeepsThePanelOpen) {
  const std::string vanished = " Error: That file can no longer be read, the list was read again ";
  MakeTest("a.vlm", 1000, TestText(4));
  MakeTest("b.vlm", 2000, TestText(5));
  // The file goes after the panel has listed it but before Enter is handled, so the panel tries to
  // open a name that no longer exists.
  bool ended = run_hooked({{"Enter", [] { unlink("b.vlm"); }}}, [&] { LoadPanel(t, t, t); });
  EXPECT_FALSE(ended);
  EXPECT_TRUE(shows_message(460, vanished, White));
  EXPECT_EQ(t.Nvlmfiles, 1);
  Place p = EntryAt(1, 1);
  EXPECT_TRUE(shows(p.x + 4, p.y + 4, "a.vlm", Cyan));
  // The next key clears the message; Enter then loads what is listed.
  t = started_record();
  MakeTest("b.vlm", 2000, TestText(5));
  // The first Enter meets the missing file and the list is read again; the second both clears the
  // message and loads a.vlm, now entry 1.
  ended = run_hooked({{"Enter", [] { unlink("b.vlm"); }}, {"Enter", nullptr}}, [&] { LoadPanel(t, t, t); });
  EXPECT_TRUE(ended);
  EXPECT_STREQ(t.Fname, "a.vlm");
  EXPECT_EQ(t.Nmask, 4);
}

// A file far larger than any test is refused by its size at once, unread;
// the panel stays open for another choice.
TEST_F(LoadPanelTest, AFileTooLargeForATestIsRefusedAtOnce) {
  const std::string too_large = " Error: That file is too large for a test file, it was not read ";
  MakeTest("a.vlm", 1000, TestText(4));
  MakeTest("huge.vlm", 2000, "");
  ASSERT_EQ(truncate("huge.vlm", 2LL << 30), 0);  // 2 GB that take no room
  // This run only bounds the time taken and its result is dropped; the run after it checks the
  // refusal.
  ASSERT_TRUE(finishes_within(10, [&] { run_with_keys("Enter", [&] { LoadPanel(t, t, t); }); })) << "it read the file";
  EXPECT_FALSE(Run("Enter"));
  EXPECT_TRUE(shows_message(460, too_large, White));
  t = started_record();
  // The huge file is the newest and so entry 1; after the refusal Down must still lead to a.vlm.
  EXPECT_TRUE(Run("Enter Down Enter"));
  EXPECT_STREQ(t.Fname, "a.vlm");
  EXPECT_EQ(t.Nmask, 4);
}

// Root reads every file, so this runs the panel in a child as an ordinary user.
TEST_F(LoadPanelTest, AnUnreadableFileOfATypedNameIsRefusedUntouched) {
  const std::string unreadable = " Error: A file of that name exists but cannot be read ";
  // The child may run as another user and still has to enter and list this folder. It could also
  // write here, so the unchanged bytes checked at the end do not merely reflect a closed folder.
  ASSERT_EQ(chmod(".", 0777), 0);
  WriteBytes("locked.vlm", "3 1 0\n");
  ASSERT_EQ(chmod("locked.vlm", 0), 0);
  pid_t pid = fork();
  if (pid == 0) {
    // The group is given up first, because a process that has dropped root's user id may no longer
    // change its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    TestRecord c = started_record();
    bool ended = run_with_keys("Up \"locked\" Enter", [&] { LoadPanel(c, c, c); });
    // The exit status carries the result to the parent: 0 for the expected message, 1 for none, 2
    // if root's rights could not be dropped, 3 if the panel closed. _exit keeps the child from
    // running the exit handlers it shares with the test program.
    _exit(ended ? 3 : shows_message(460, unreadable, White) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The mode is restored so that the parent can read the bytes back even when it is not root.
  ASSERT_EQ(chmod("locked.vlm", 0644), 0);
  EXPECT_EQ(ReadBytes("locked.vlm"), "3 1 0\n");
}

}  // namespace

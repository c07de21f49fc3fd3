/*
 * Finds recovery copies worth restoring and asks about them one at a time. The folder listing is
 * first narrowed to one copy per test, then compared with the test's own file, and the complete
 * list is built before the first panel appears. Each accepted copy is parsed again and written
 * through the test writer; a failure is shown and the next offer follows. Declining changes
 * nothing on disk, so the same copy can qualify again.
 */
#include "files/recovery_offer.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <regex>

#include "files/name_entry.h"
#include "files/store.h"
#include "files/testfile.h"
#include "files/testname.h"
#include "platform/disk.h"
#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/input.h"

namespace {

const std::string Unsaved = std::string(StoreFolder) + "/unsaved";

// The test of a copy's stem: the folder's file of that name in any case.
std::string TestOfStem(const std::string& stem) {
  // The result is the map key in CopiesToOffer, so copies whose stems differ only in case can meet
  // under the spelling of the existing file.
  std::string wanted = stem + TestExtension;
  std::string spelling = SpellingInFolder("", wanted);
  return spelling.empty() ? wanted : spelling;
}

// A missing file yields 0, which only *there tells apart from a real time.
std::time_t Modified(const std::string& path, bool* there) {
  FileFacts facts = LookAt(path.c_str(), false);
  *there = facts.kind != FileKind::None;
  return *there ? facts.modified.tv_sec : 0;
}

// The content of a regular file, or false.
bool Content(const std::string& path, std::string* bytes) {
  return ReadWholeFile(path.c_str(), MaxTestFileBytes, bytes) == ReadStatus::Read;
}

// Whether the file at `path` is a test that reads whole.
bool WholeTest(const std::string& path, TestDescription& d) {
  return ReadTestFile(d, path.c_str()) == TestRead::Complete;
}

}  // namespace

std::vector<RecoveryCopy> CopiesToOffer() {
  // The greedy first group keeps hyphens within the stem: "big-mirror-20261229-104200-2.vlm" gives
  // "big-mirror", with "-2" taken as the copy's number.
  static const std::regex CopyName(R"(^(.+)-\d{8}-\d{6}Z?(?:-\d+)?\.vlm$)");
  std::map<std::string, RecoveryCopy> newest;
  std::vector<std::string> names;
  ListFolder(Unsaved.c_str(), &names);
  for (const std::string& name : names) {
    std::smatch m;
    if (!std::regex_match(name, m, CopyName) || LookAt((Unsaved + "/" + name).c_str()).kind != FileKind::Regular)
      continue;
    RecoveryCopy c{TestOfStem(m[1]), Unsaved + "/" + name, 0};
    bool there = false;
    c.when = Modified(c.path, &there);
    auto at = newest.find(c.test);
    // Equal times are settled by path, so the choice does not depend on the order of the listing.
    if (at == newest.end() || c.when > at->second.when ||
        (c.when == at->second.when && c.path > at->second.path))
      newest[c.test] = c;
  }
  std::vector<RecoveryCopy> offers;
  for (const auto& [test, c] : newest) {
    bool there = false;
    std::time_t saved = Modified(test, &there);
    std::string copy, file;
    // Times are compared first, so contents are read only for a copy newer than the file. A file
    // saved at 10:42:00 rules out a copy of that same second. If either content cannot be read,
    // the two count as different and the copy stays a candidate.
    if (there && (c.when <= saved || (Content(test, &file) && Content(c.path, &copy) && copy == file)))
      continue;
    TestDescription d;
    if (WholeTest(c.path, d)) offers.push_back(c);
  }
  return offers;
}

bool RestoreCopy(const RecoveryCopy& c) {
  TestDescription d;
  // The copy may have changed since it was listed, so it must still read whole before the test's
  // file is touched. What is written is the parsed test, not the copy's raw bytes.
  return WholeTest(c.path, d) && WriteTestFile(d, c.test.c_str());
}

std::string CopyClock(std::time_t when, std::time_t now) {
  std::tm t{}, today{};
  localtime_r(&when, &t);
  localtime_r(&now, &today);
  char S[32];
  // The day of the year repeats annually, so the year must match too before the date is left out.
  if (t.tm_year == today.tm_year && t.tm_yday == today.tm_yday)
    std::strftime(S, sizeof S, "%H:%M", &t);
  else
    std::strftime(S, sizeof S, "%Y-%m-%d %H:%M", &t);
  return S;
}

namespace {

constexpr int xx = 284, yy = 215;  // the option column
const char* const Options[2] = {"Restore", "Not now"};
const char* const Prompts[2] = {
    " Press <enter> to make these changes the test's file ",
    " Press <enter> to leave the file as it is; asked again next time ",
};
const char* const NotRestored = " Error: The test could not be written, press any key ";

void DrawOffer(Navigation& nav, const RecoveryCopy& c, box BoxL[2], box BoxH[2]) {
  nav.shown = ScreenId::Recover;
  cleardevice();
  setcolor(White);
  rectangle(58, 90, 582, 300);
  rectangle(60, 92, 580, 298);
  Message(TitleStyle, " Unsaved Changes ", 84, 0);
  std::string line = c.test + " has unsaved changes from " + CopyClock(c.when, std::time(nullptr)) +
                     ": restore?";
  char shown[64];
  ShortName(line.c_str(), 62, shown, sizeof shown);
  CenterText(yy - 65, shown);
  CenterText(yy - 45, "The file as it is now stays in the test's history.");
  for (int i = 0; i < 2; ++i) {
    BoxL[i] = MakeTextBox(xx, yy + 15 * i, AtRest, 7);
    BoxH[i] = MakeTextBox(xx, yy + 15 * i, Editing, 7);
    BoxText(BoxL[i], Options[i]);
  }
}

// Runs the offer of one copy; true when it is to be restored.
bool AskToRestore(Navigation& nav, const RecoveryCopy& c) {
  box BoxL[2], BoxH[2];
  DrawOffer(nav, c, BoxL, BoxH);
  int k = 0, kold = 0;
  for (;;) {
    Message(PromptStyle, Prompts[k], FilePromptLine, 1);
    // The old row is redrawn at rest before the highlight, so when the selection has not moved (k
    // == kold) the highlight still ends on top.
    BoxText(BoxL[kold], Options[kold]);
    BoxText(BoxH[k], Options[k]);
    Key key = read_key(nav);
    if (key.is(Special::Esc)) return false;
    if (key.is(Special::Enter)) return k == 0;
    kold = k;
    // With two rows, 1 - k serves both directions and wraps: Up from row 0 lands on row 1.
    if (key.is(Motion::Down) || key.is(Motion::Up)) k = 1 - k;
  }
}

}  // namespace

void OfferRecoveryCopies(Navigation& nav) {
  for (const RecoveryCopy& c : CopiesToOffer()) {
    if (AskToRestore(nav, c) && !RestoreCopy(c)) PressAnyKey(nav, ErrorStyle, NotRestored, FileErrorLine);
  }
}

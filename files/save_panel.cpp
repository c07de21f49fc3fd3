// The save step: a changed test is kept before another is loaded and before
// the program ends.  A new test is written at once; for an existing file a
// small panel offers Overwrite, Do not save and Save As.
#include "files/save_panel.h"

#include <cerrno>
#include <cstring>

#include "files/name_entry.h"
#include "files/recovery.h"
#include "files/testfile.h"
#include "platform/disk.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/box.h"
#include "ui/input.h"

namespace {

constexpr int xx = 260, yy = 200;  // the option column

const char* const NotSaved = " Error: The test could not be saved, press any key ";

const char* const Options[3] = {"Overwrite", "Do not save", "Save As:"};
const char* const Prompts[3] = {
    " Press <enter> to Overwrite file ",
    " Press <enter> for no action ",
    " Enter a new file name, then press <enter>, do not use an extension ",
};

// A name that cannot be looked at is taken to exist: the user is asked.
bool NameExists(const char* name) {
  return name[0] != '\0' && (LookAt(name, false).kind != FileKind::None || errno != ENOENT);
}

void DrawPanel(ScreenState& s, box BoxL[3], box BoxH[3]) {
  s.nav.shown = ScreenId::Save;
  cleardevice();
  setcolor(White);
  rectangle(98, 50, 542, 402);
  rectangle(100, 52, 540, 400);
  NamedTitle(" <F2> Save Panel -- ", s.Fname, 44);
  setcolor(White);
  CenterText(yy - 50, "Please select one of");
  CenterText(yy - 35, "the following Save options:");
  for (int i = 0; i < 3; ++i) {
    // "Do not save" is written in white.
    BoxL[i] = MakeTextBox(xx, yy + BoxPitch * i, i == 2 ? ShownOnly : AtRest, 11);
    BoxH[i] = MakeTextBox(xx, yy + BoxPitch * i, i == 2 ? BoxColours{Blue, Magenta, White} : Editing, 11);
    BoxText(BoxL[i], Options[i]);
  }
}

// Runs the panel; true when the test is to be written to Fname, which a
// valid name under "Save As:" has replaced.
bool AskToSave(ScreenState& s) {
  box BoxL[3], BoxH[3];
  DrawPanel(s, BoxL, BoxH);
  int k = 0, kold = 0, done = 0;
  char S1[NameLen];
  Key key;
  while (!done) {
    Message(PromptStyle, Prompts[k], FilePromptLine, 1);
    BoxText(BoxL[kold], Options[kold]);
    BoxText(BoxH[k], Options[k]);
    if (k < 2) {
      key = read_key(s.nav);
      if (key.is(Special::Enter) || key.is(Special::Esc)) done = 1;
    } else {
      NameState state;
      if (EnterTestName(s.nav, BoxH[2], S1, &state, &key)) {
        done = 1;
        std::memcpy(s.Fname, S1, NameLen);
      }
    }
    kold = k;
    if (key.is(Motion::Down)) k = k + 1;
    if (key.is(Motion::Up)) k = k - 1;
    if (k > 2) k = 0;
    if (k < 0) k = 2;
  }
  return k != 1 && !key.is(Special::Esc);
}

// A write that fails replaces nothing: the old file stands as it was, and
// the test keeps its name and its changes.  The user is told, and the panel
// then offers again to retry, to save under another name or not to save, so
// that a test is never dropped without the user choosing so.  As the window
// closes, a failed write ends the step at once.  A test left unsaved, by
// the user's choice or by an end asked for in the panel, is kept as a
// recovery copy.
void RunSaveStep(const TestDescription& d, ScreenState& s, bool closing) {
  if (s.Modified != 1) return;
  bool ask = NameExists(s.Fname);
  try {
    for (;;) {
      char previous[NameLen];
      std::memcpy(previous, s.Fname, NameLen);
      if (ask && !AskToSave(s)) break;
      if (WriteTestFile(d, s.Fname)) return;
      std::memcpy(s.Fname, previous, NameLen);
      if (closing) break;
      PressAnyKey(s.nav, ErrorStyle, NotSaved, FileErrorLine);
      ask = true;
    }
  } catch (const EndRequested&) {
    // The test is kept below; the caller's next wait ends the program.
  }
  KeepUnsaved(d, s);
}

}  // namespace

void SaveFile(const TestDescription& d, ScreenState& s) { RunSaveStep(d, s, false); }

void SaveBeforeClosing(const TestDescription& d, ScreenState& s) { RunSaveStep(d, s, true); }

// The save step: a changed test is kept before another is loaded and before
// the program ends.  A new test is written at once; for an existing file a
// small panel offers Overwrite, Do not save and Save As.
#include "files/save_panel.h"

#include <sys/stat.h>

#include <cstring>

#include "files/recovery.h"
#include "files/testfile.h"
#include "files/testname.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/box.h"
#include "ui/fields.h"
#include "ui/keys.h"

namespace {

constexpr int PromptLine = 440;
constexpr int ErrorLine = 460;
constexpr int xx = 260, yy = 200;  // the option column

const char* const BadName = " Not a valid file name, please re-enter, do not use an extension ";
const char* const UnreadableName = " Error: A file of that name exists but cannot be read ";
const char* const NotSaved = " Error: The test could not be saved, press any key ";

const char* const Options[3] = {"Overwrite", "Do not save", "Save As:"};
const char* const Prompts[3] = {
    " Press <enter> to Overwrite file ",
    " Press <enter> for no action ",
    " Enter a new file name, then press <enter>, do not use an extension ",
};

bool NameExists(const char* name) {
  struct stat st;
  return name[0] != '\0' && lstat(name, &st) == 0;
}

void DrawPanel(const TestRecord& t, box BoxL[3], box BoxH[3]) {
  cleardevice();
  setcolor(15);
  rectangle(98, 50, 542, 402);
  rectangle(100, 52, 540, 400);
  NamedTitle(" <F2> Save Panel -- ", t.Fname, 44);
  setcolor(15);
  CenterText(yy - 50, "Please select one of");
  CenterText(yy - 35, "the following Save options:");
  for (int i = 0; i < 3; ++i) {
    BoxL[i] = MakeTextBox(xx, yy + 15 * i, 0, 0, i == 2 ? 15 : 2, 11);
    BoxH[i] = MakeTextBox(xx, yy + 15 * i, 1, 5, i == 2 ? 15 : 3, 11);
    BoxText(BoxL[i], Options[i]);
  }
}

// Runs the panel; true when the test is to be written to Fname, which a
// valid name under "Save As:" has replaced.
bool AskToSave(TestRecord& t) {
  box BoxL[3], BoxH[3];
  DrawPanel(t, BoxL, BoxH);
  int k = 0, kold = 0, done = 0;
  char S1[NameLen];
  while (!done) {
    Message(PromptStyle, Prompts[k], PromptLine, 1);
    BoxText(BoxL[kold], Options[kold]);
    BoxText(BoxH[k], Options[k]);
    if (k < 2) {
      int esc = 0;
      key(&t.motion, &t.special, &t.function, &esc);
      if (t.special == SpEnter || t.special == SpEsc) done = 1;
    } else {
      S1[0] = '\0';
      Input_string(t, BoxH[2], S1, 8);
      if (t.special == SpEnter) {
        std::strcat(S1, ".vlm");
        switch (CheckTestName(S1)) {
          case NameState::Exists:
          case NameState::Free:
            done = 1;
            std::memcpy(t.Fname, S1, NameLen);
            break;
          case NameState::Unreadable: Message(ErrorStyle, UnreadableName, ErrorLine, 1); break;
          case NameState::Invalid: Message(ErrorStyle, BadName, ErrorLine, 1); break;
          case NameState::FolderUnwritable: Message(ErrorStyle, FolderNotWritable, ErrorLine, 1); break;
        }
      }
    }
    kold = k;
    if (t.motion == MotDown) k = k + 1;
    if (t.motion == MotUp) k = k - 1;
    if (k > 2) k = 0;
    if (k < 0) k = 2;
  }
  return k != 1 && t.special != SpEsc;
}

// A write that fails replaces nothing: the old file stands as it was, and
// the test keeps its name and its changes.  The user is told, and the panel
// then offers again to retry, to save under another name or not to save, so
// that a test is never dropped without the user choosing so.  As the window
// closes, a failed write ends the step at once.  A test left unsaved, by
// the user's choice or by an end asked for in the panel, is kept as a
// recovery copy.
void RunSaveStep(TestRecord& t, bool closing) {
  if (t.Modified != 1) return;
  bool ask = NameExists(t.Fname);
  try {
    for (;;) {
      char previous[NameLen];
      std::memcpy(previous, t.Fname, NameLen);
      if (ask && !AskToSave(t)) break;
      if (WriteTestFile(t)) return;
      std::memcpy(t.Fname, previous, NameLen);
      if (closing) break;
      Message(ErrorStyle, NotSaved, ErrorLine, 1);
      int m = 0, s = 0, f = 0, esc = 0;
      key(&m, &s, &f, &esc);
      ask = true;
    }
  } catch (const EndRequested&) {
    // The test is kept below; the caller's next wait ends the program.
  }
  KeepUnsaved(t);
}

}  // namespace

void SaveFile(TestRecord& t) { RunSaveStep(t, false); }

void SaveBeforeClosing(TestRecord& t) { RunSaveStep(t, true); }

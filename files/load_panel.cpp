// The load panel: the test files of the current directory in up to four
// columns behind "NEWFILE", most recent first; the arrow keys choose, Enter
// loads, and a name typed on "NEWFILE" begins a new test.
#include "files/load_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "files/name_entry.h"
#include "files/testfile.h"
#include "files/testname.h"
#include "platform/graphics.h"
#include "ui/box.h"
#include "ui/input.h"

namespace {

constexpr int MaxShown = 99;  // files in the panel, NEWFILE not counted
constexpr int EntryWidth = 12;
const char* const Vanished = " Error: That file can no longer be read, the list was read again ";
const char* const Damaged = " Error: The file is damaged; what could not be read was reset ";
const char* const TooLarge = " Error: That file is too large for a test file, it was not read ";

struct Panel {
  box boxes[MaxShown + 1][2];  // entry k at rest [k][0] and highlighted [k][1]
  int N;                       // files shown
  int Nrow;                    // rows of a column, less one
  std::string shown[MaxShown + 1];  // entry k's name as the panel shows it
};

// The names as the panel shows them: each shortened to EntryWidth, and
// where two or more would shorten alike, numbered apart in the order of
// their whole names: the shortened name's head, ~1, ~2 ..., the extension
// ("june0~1.vlm", "june0~2.vlm" for june01-mirror.vlm and june02-mirror.vlm).
void ShowNames(const Folder& f, Panel& p) {
  std::map<std::string, std::vector<int>> alike;
  for (int k = 0; k <= p.N; ++k) {
    char shown[EntryWidth + 1];
    ShortName(f.vlmname[k], EntryWidth, shown, sizeof shown);
    p.shown[k] = shown;
    if (k > 0) alike[shown].push_back(k);
  }
  for (auto& [shortened, entries] : alike) {
    if (entries.size() < 2) continue;
    std::sort(entries.begin(), entries.end(),
              [&f](int a, int b) { return std::strcmp(f.vlmname[a], f.vlmname[b]) < 0; });
    std::string head = shortened.substr(0, shortened.find('~'));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const char* dot = std::strrchr(f.vlmname[entries[i]], '.');
      std::string ext = dot != nullptr && std::strlen(dot) < 6 ? dot : "";
      std::string number = "~" + std::to_string(i + 1);
      std::size_t room = EntryWidth - number.size() - ext.size();
      p.shown[entries[i]] = head.substr(0, room) + number + ext;
    }
  }
}

void DrawEntry(const Panel& p, int k, int lit) { BoxText(p.boxes[k][lit], p.shown[k].c_str()); }

void DrawPanel(ScreenState& s, Folder& f, Panel& p) {
  s.nav.shown = ScreenId::Load;
  cleardevice();
  setcolor(White);
  rectangle(68, 14, 572, 432);
  rectangle(70, 16, 570, 430);
  Message(TitleStyle, " <F1> Load Panel ", 8, 0);
  GetVlmFiles(f);
  p.N = f.Nvlmfiles < MaxShown ? f.Nvlmfiles : MaxShown;
  p.Nrow = p.N / 4 < 2 ? 2 : p.N / 4;
  ShowNames(f, p);
  s.Modified = 0;
  for (int k = 0; k <= p.N; ++k) {
    int j = k / (p.Nrow + 1), i = k % (p.Nrow + 1);
    int x = 88 + 120 * j, y = 30 + BoxPitch * i;
    // NEWFILE, entry 0, is written in white.
    p.boxes[k][0] = MakeTextBox(x, y, k == 0 ? ShownOnly : AtRest, EntryWidth);
    p.boxes[k][1] = MakeTextBox(x, y, k == 0 ? BoxColours{Blue, Magenta, White} : Editing, EntryWidth);
    DrawEntry(p, k, 0);
  }
}

// Up and Down wrap between NEWFILE and the last file; Left and Right stay
// when the neighbouring column has no entry there.
int MovedCursor(int k, Key key, const Panel& p) {
  int column = p.Nrow + 1;
  if (key.is(Motion::Up)) k -= 1;
  if (key.is(Motion::Down)) k += 1;
  if (key.is(Motion::Left) && k - column >= 0) k -= column;
  if (key.is(Motion::Right) && k + column <= p.N) k += column;
  if (k < 0) k = p.N;
  if (k > p.N) k = 0;
  return k;
}

// What the key loop decided.
struct Choice {
  int k;           // the entry the loop ended on
  int isNew;       // 1 for a typed name that has no file yet
  char S[NameLen]; // the typed name, with ".vlm"
  Key key;         // the key that ended the loop
};

// Runs the panel's keys until a file or a valid new name is chosen, or Esc
// on a file.  `error`, when given, stands on the error line until a key.
Choice ChooseFile(ScreenState& s, Panel& p, const char* error) {
  Choice c{};
  c.k = p.N == 0 ? 0 : 1;
  if (error != nullptr) Message(ErrorStyle, error, FileErrorLine, 1);
  int done = 0;
  while (!done) {
    int kold = c.k;
    if (c.k == 0) {
      Message(PromptStyle, " Enter a file name and press <enter>, do not use an extension ",
              FilePromptLine, 1);
      NameState state;
      if (EnterTestName(s.nav, p.boxes[0][1], c.S, &state, &c.key)) {
        done = 1;
        c.isNew = state == NameState::Free;
      }
    } else {
      Message(PromptStyle,
              " Select an existing or new file using the arrow keys, then press <enter> ",
              FilePromptLine, 1);
      if (error == nullptr) Message(EraseOnly, "", FileErrorLine, 1);
      error = nullptr;
      DrawEntry(p, c.k, 1);
      c.key = read_key(s.nav);
      if (c.key.is(Special::Esc) || c.key.is(Special::Enter)) done = 1;
    }
    c.k = MovedCursor(c.k, c.key, p);
    if (c.k != kold) DrawEntry(p, kold, 0);
  }
  return c;
}


}  // namespace

void GetVlmFiles(Folder& f) {
  f.Nvlmfiles = ListTestFiles(&f.vlmname[1], MaxVlm - 1);
  for (int k = 1; k <= f.Nvlmfiles / 2; ++k) {
    char swap[NameLen];
    std::memcpy(swap, f.vlmname[k], NameLen);
    std::memcpy(f.vlmname[k], f.vlmname[f.Nvlmfiles + 1 - k], NameLen);
    std::memcpy(f.vlmname[f.Nvlmfiles + 1 - k], swap, NameLen);
  }
  std::strcpy(f.vlmname[0], "NEWFILE");
}

namespace {

// The panel with `given` (a test file name of the current directory, or
// null) taken as the first choice, as if it had been typed on "NEWFILE".
void Load(TestDescription& d, ScreenState& s, Folder& f, const char* given) {
  Panel p;
  const char* error = nullptr;
  Choice c;
  TestRead read = TestRead::Missing;
  for (;;) {
    DrawPanel(s, f, p);
    if (given != nullptr) {
      c = Choice{};
      std::snprintf(c.S, sizeof c.S, "%s", given);
      given = nullptr;
    } else {
      c = ChooseFile(s, p, error);
    }
    bool leaving = c.key.is(Special::Esc);
    const char* name = c.k != 0 ? f.vlmname[c.k] : c.S;
    if (c.isNew) {
      ReadFile(d, nullptr, 1);
      read = TestRead::Complete;
    } else {
      read = ReadTestFile(d, name);
    }
    // A file removed since the list was read (or a typed name whose file
    // went meanwhile), and one too large for a test, is refused; the program
    // may still end on Esc.
    bool loaded = read == TestRead::Complete || read == TestRead::Damaged;
    if (loaded || leaving) break;
    error = read == TestRead::TooLarge ? TooLarge : Vanished;
  }
  const char* name = c.k != 0 ? f.vlmname[c.k] : c.S;
  std::memcpy(s.Fname, name, NameLen);
  s.Modified = 0;
  bool complete = read != TestRead::Damaged;
  if (c.key.is(Special::Esc)) {
    s.nav.next = ScreenId::Exit;
    return;
  }
  if (!complete) {
    Message(ErrorStyle, Damaged, FileErrorLine, 1);
    // The key is the reader's acknowledgement only, so even Esc goes on
    // to the setup panel.
    PressAnyKey(s.nav, PromptStyle, " Press any key to continue ", FilePromptLine);
  }
  s.nav.next = ScreenId::Setup;
}

}  // namespace

void LoadPanel(TestDescription& d, ScreenState& s, Folder& f) { Load(d, s, f, nullptr); }

void OpenTest(TestDescription& d, ScreenState& s, Folder& f, const char* name) {
  Load(d, s, f, name);
}

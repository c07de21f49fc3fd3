#include "files/name_entry.h"

#include <cstring>

#include "ui/box.h"
#include "ui/fields.h"
#include "ui/keys.h"

namespace {

const char* const BadName = " Not a valid file name, please re-enter, do not use an extension ";
const char* const UnreadableName = " Error: A file of that name exists but cannot be read ";
const char* const FolderNotWritable = " Error: This folder cannot be written, the test cannot be saved here ";

}  // namespace

bool EnterTestName(TestRecord& t, box B, char (&S)[NameLen], NameState* state) {
  S[0] = '\0';
  Input_string(t, B, S, 8);
  if (t.special != SpEnter) return false;
  std::strcat(S, ".vlm");
  *state = CheckTestName(S);
  switch (*state) {
    case NameState::Exists:
    case NameState::Free:
      return true;
    case NameState::Unreadable:
      Message(ErrorStyle, UnreadableName, FileErrorLine, 1);
      break;
    case NameState::Invalid:
      Message(ErrorStyle, BadName, FileErrorLine, 1);
      break;
    case NameState::FolderUnwritable:
      Message(ErrorStyle, FolderNotWritable, FileErrorLine, 1);
      break;
  }
  return false;
}

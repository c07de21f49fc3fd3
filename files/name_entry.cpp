/*
 * Reads a test name from the keyboard, adds the extension, and lets CheckTestName decide between
 * accepting it and showing a message on the error line.
 */
#include "files/name_entry.h"

#include <cstring>

#include "ui/box.h"
#include "ui/fields.h"

namespace {

const char* const BadName = " Not a valid file name, please re-enter, do not use an extension ";
const char* const UnreadableName = " Error: A file of that name exists but cannot be read ";
const char* const FolderNotWritable = " Error: This folder cannot be written, the test cannot be saved here ";

}  // namespace

bool EnterTestName(Navigation& nav, box B, char (&S)[NameLen], NameState* state, Key* ended) {
  S[0] = '\0';
  *ended = Input_string(nav, B, S, TypedNameChars);
  if (!ended->is(Special::Enter)) return false;
  // TypedNameChars leaves room in S for these four characters and the terminating null. After a
  // key other than Enter this is not reached, so *state keeps its old value.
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

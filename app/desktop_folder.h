// Started from the desktop menu, Velmar works in a folder of its own under
// the user's documents; started from a shell, in the current folder.
#pragma once

#include <string>

// The command-line flag of the desktop menu's entry.
constexpr const char* DesktopFlag = "--desktop";

// The user's documents folder: XDG_DOCUMENTS_DIR of the user's
// user-dirs.dirs ($XDG_CONFIG_HOME, else ~/.config), else ~/Documents.
// The file is outside input: read only when it is a small regular file,
// and a folder it names outside the home folder is not taken.  Empty when
// there is no home folder.
std::string DocumentsFolder();

// DocumentsFolder()/Velmar.
std::string DesktopFolder();

// Enters the desktop folder, made when it is missing.  Whenever it holds
// no test, the example tests installed with the program are copied into
// it; otherwise it stays as the user left it.  False, having said why on stderr,
// when the folder cannot be made or entered.
bool EnterDesktopFolder();

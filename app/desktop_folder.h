// Started from the desktop menu, Velmar works in a folder of its own under
// the user's documents; started from a shell, in the current folder.
#pragma once

#include <string>

// The command-line flag of the desktop menu's entry.
constexpr const char* DesktopFlag = "--desktop";

// The user's documents folder: XDG_DOCUMENTS_DIR of the user's
// user-dirs.dirs ($XDG_CONFIG_HOME, else ~/.config), else ~/Documents.
// Empty when there is no home folder.
std::string DocumentsFolder();

// DocumentsFolder()/Velmar.
std::string DesktopFolder();

// Enters the desktop folder.  On first start the folder is made and the
// example tests installed with the program are copied into it; later
// starts leave it as the user left it.  False, having said why on stderr,
// when the folder cannot be made or entered.
bool EnterDesktopFolder();

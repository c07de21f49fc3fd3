// Writing files that are never seen half written, and the program's own
// folder `.velmar/` beside the tests, which holds the history of every test
// (.velmar/history/NAME/) and the recovery copies (.velmar/unsaved/).
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

// Every file is first written under a name beginning with this, in the
// folder where it is to stand, and renamed or linked into place when all of
// it is on the disk.
constexpr const char* TempPrefix = ".velmar-save-";

// The program's folder in the working folder.
constexpr const char* StoreFolder = ".velmar";

// Local time as the history and the recovery copies name it: YYYYmmdd-HHMMSS.
std::string TimeStamp(std::time_t when);

// The test's name without its extension: "mirror" for "mirror.vlm" or
// "MIRROR.VLM".
std::string TestStem(const char* fname);

// Opens the folder `path` below the open folder `at` ("a/b" is a, then b),
// making each part that is missing.  No part may be a symlink, so that a
// link planted there cannot send the files elsewhere.  -1 with errno set
// when that fails.
int OpenFolder(int at, const std::string& path);

// Writes `bytes` to a new file of the open folder `dir` named STEM.vlm,
// or STEM-2.vlm, STEM-3.vlm ... when that is taken (by another instance,
// too), synced with its folder; the numbers are tried from `first` on (1
// is STEM.vlm itself).  Returns the name, empty with errno set when nothing
// could be written.
std::string WriteNewFile(int dir, const std::string& stem, const std::string& bytes, int first = 1);

// The content of the regular file `name` of the open folder `dir` (AT_FDCWD
// for the working folder; a symlink is followed only when follow is true);
// false when it is not one or cannot be read whole.  Never waits on a pipe.
bool ReadRegularFile(int dir, const char* name, bool follow, std::string* bytes);

// The permission bits a newly created file gets under the umask.
mode_t NewFileMode();

// Syncs the folder, so that a rename in it survives a power loss.
void SyncFolder(const char* path);

// Removes the temporary files that a process killed while writing left in
// the working folder and in .velmar/, those older than a minute (a younger
// one may be a save of another instance, still running).
void RemoveStaleTempFiles();

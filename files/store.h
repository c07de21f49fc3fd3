// The program's own folder `.velmar/` beside the tests, which holds the
// history of every test (.velmar/history/NAME/) and the recovery copies
// (.velmar/unsaved/).
#pragma once

#include <ctime>
#include <string>

// The program's folder in the working folder.
constexpr const char* StoreFolder = ".velmar";

// Local time as the recovery copies name it: YYYYmmdd-HHMMSS.
std::string TimeStamp(std::time_t when);

// Writes `bytes` to a new file of the open folder `dir` named STEM.vlm,
// or STEM-2.vlm, STEM-3.vlm ... when that is taken (by another instance,
// too), synced with its folder; the numbers are tried from `first` on (1
// is STEM.vlm itself).  Returns the name, empty with errno set when nothing
// could be written.
std::string WriteNewFile(int dir, const std::string& stem, const std::string& bytes, int first = 1);

// Removes the temporary files that a process killed while writing left in
// the working folder and in .velmar/, those older than a minute (a younger
// one may be a save of another instance, still running).
void RemoveStaleTempFiles();

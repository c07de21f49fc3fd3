// The offer at start-up: the newest recovery copy of each test of the
// working folder whose changes its file does not hold ("mirror8.vlm has
// unsaved changes from 10:42: restore?"), one small panel per test.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "core/record.h"

// A recovery copy offered for its test.
struct RecoveryCopy {
  std::string test;  // the test's file: the folder's own spelling, else STEM.vlm
  std::string path;  // .velmar/unsaved/STEM-YYYYmmdd-HHMMSS.vlm
  std::time_t when = 0;  // when it was kept (its modification time)
};

// The copies to offer, by test name: of each test, its newest copy that can
// be read whole, when it is newer than the test's file (or the file is gone)
// and holds other content.
std::vector<RecoveryCopy> CopiesToOffer();

// Makes the copy the test's file through the one writer; the file as it
// was and the restored one go into the test's history, as a save keeps
// them, and the copy itself stays.  False when it could not be written.
bool RestoreCopy(const RecoveryCopy& c);

// "10:42" today, "2026-12-29 10:42" another day, local time.
std::string CopyClock(std::time_t when, std::time_t now);

// Offers each copy in turn: Restore makes it the test's file, Not now (or
// Esc) leaves the file as it is and offers the copy again at the next start.
void OfferRecoveryCopies(Navigation& nav);

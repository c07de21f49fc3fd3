// Readings whose sets disagree far beyond the test's own scatter: a typo
// or a misread scale (set 1 reads 1, set 2 reads 10.1) that averaging the
// sets would hide in the reduction.
#pragma once

#include <string>

#include "core/record.h"

// How far a zone's scatter may exceed the other zones' before it is
// flagged: its sets' standard deviation against the median of theirs
// (a median, so that one typo does not hide another).
constexpr double DisagreeingRatio = 6;

// The least scatter a zone is measured against: an eye's judgement of the
// null scatters by about this much, mm, even where a test's sets agree
// better by chance.
constexpr double EyeScatterMm = 0.025;

// The zones 1..Nmask whose sets' standard deviation exceeds DisagreeingRatio
// times the median of the other zones' (or EyeScatterMm, when that is
// more); none with one set.
struct Disagreement {
  int zones = 0;  // how many zones disagree
  int worst = 0;  // the zone that disagrees most, 0 when none
};
Disagreement DisagreeingSets(const TestDescription& d);

// One line naming the zone that disagrees most and how many more do:
// "Check zone 3: its sets disagree far beyond the other zones'", with
// WithReadings "Check zone 3 (1, 10.1): ..."; empty when none disagrees.
// Without the readings it fits the screen's message line.
enum class NoteReadings { Without, With };
std::string DisagreementNote(const TestDescription& d, NoteReadings readings);

// Effective zone radii and the check of the mirror and mask description.
#pragma once

#include "app/record.h"

// The zones the tables and the check run over: Nmask, never more than the
// record's 15 rows, whatever a test file held.
int ZoneCount(const TestRecord& t);

// Recomputes Mask[z][2] for all 15 rows from the entered columns.
void Effective(TestRecord& t);

// 0 for a valid description, else the error code 1..6 (see MaskErrorText).
int MaskError(TestRecord& t);

// The setup panel's message for error code 1..6.
const char* MaskErrorText(int code);

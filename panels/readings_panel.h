// The knife-edge readings panel (F3).
#pragma once

#include "core/record.h"

void KEPanel(TestRecord& t);
void MakeReadings(TestRecord& t, int u1, int v1);

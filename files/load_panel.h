// The load panel (F1): pick a test file or begin a new test.
#pragma once

#include "core/record.h"

void GetVlmFiles(TestRecord& t);
void LoadPanel(TestRecord& t);

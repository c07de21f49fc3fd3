// The printed report (F8): a text file beside the test file.
#pragma once

#include "core/record.h"

void PrintRes(TestRecord& t);

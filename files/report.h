// The printed report (F8): a text file beside the test file.
#pragma once

#include "app/record.h"

void PrintRes(TestRecord& t);

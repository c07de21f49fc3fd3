// The save step: keeps a changed test when the user leaves it.
#pragma once

#include "core/record.h"

void SaveFile(TestRecord& t);

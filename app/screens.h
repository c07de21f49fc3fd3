// The screens the main loop shows, each with the key that leads there.
#pragma once

#include <span>

#include "core/screen.h"

std::span<const ScreenRow> ScreenTable();

// Directory search of the current directory.
#pragma once

#include "core/record.h"

// Collects the names of the ordinary files of the current directory whose
// extension is `ext` (".vlm"), in any case, oldest modification first and
// equal times by name.  Hidden names, names with control characters and
// names that do not fit NameLen are left out.  Fills at most `max` entries of
// names, the newest when there are more, and returns how many.
int find_files_by_ext(const char* ext, char (*names)[NameLen], int max);

// Writing a file whole: it holds its old text or the new one, never part.
#pragma once

#include <cstdio>
#include <functional>

enum class Existing {
  Replace,  // an existing file is replaced, its permission bits kept
  Keep,     // an existing file is never touched
};

enum class WriteResult {
  Written,
  Exists,  // Existing::Keep, and the file exists
  Failed,  // nothing of the new text took the name; the old file is untouched
};

// `body` writes the text into a new file beside `path`, which takes the
// name only once all of it is on the disk.  A file the user made read-only
// is never replaced.
WriteResult WriteWholeFile(const char* path, Existing existing,
                           const std::function<bool(std::FILE*)>& body);

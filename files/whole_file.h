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
// name only once all of it is on the disk; the folder is then synced, so
// that a power loss right after keeps the new text.  A `path` that is a
// symlink stays one: the file it points to is replaced, in its own folder.
// A file the user made read-only, and anything that is not a regular file
// (a folder, a pipe, a device, a link to nothing), is never replaced:
// Failed, errno set.  `before_replace`, when given, is called with the file
// about to be replaced once the new text is complete, just before it takes
// the name.
WriteResult WriteWholeFile(const char* path, Existing existing,
                           const std::function<bool(std::FILE*)>& body,
                           const std::function<void(const char* replaced)>& before_replace = nullptr);

// What the web page does to the folder's history beside the program: the
// test file as it stands before and after the page restores a version of
// it is kept as a save keeps it.  The page calls this (the link exports
// it) while the program waits for a key.
#include "files/history.h"

// Adds the bytes of the test file `fname` ("mirror8.vlm") as its newest
// version, unless the newest holds them already.
extern "C" void web_keep_version(const char* fname) { KeepReplacedVersion(fname, fname); }

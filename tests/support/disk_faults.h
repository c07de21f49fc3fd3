// Test support: making one operation of the disk fail, as SQLite's tests do
// with their I/O layer.  A path is run again and again with its first, its
// second ... operation failing, until it no longer reaches the one asked.
#pragma once

#include <string>

#include "platform/disk.h"

// While it lives, the nth operation (1-based) from its construction fails
// with `error` (0 for the error each kind of operation meets most: ENOSPC
// for a write, EIO for a sync ...).  n = 0 fails none, only counting.
class DiskFault {
 public:
  explicit DiskFault(int n, int error = 0);
  ~DiskFault();
  DiskFault(const DiskFault&) = delete;
  DiskFault& operator=(const DiskFault&) = delete;

  bool fired() const;  // the nth operation was reached and failed
  int calls() const;   // operations seen so far
  DiskOp op() const;   // the kind of the one that failed
};

// Instead of failing, the nth operation ends the process with SIGKILL, as a
// power cut or a kill would; for a child process.
void KillAtDiskOp(int n);

const char* DiskOpName(DiskOp op);

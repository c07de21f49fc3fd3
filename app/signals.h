// SIGTERM, SIGHUP and SIGINT end the program in order: the handler only
// records the request (see request_end), and the next wait for a key leaves
// the screens, keeping a changed test as a recovery copy.
#pragma once

// Installs the handlers; once per process, before the screens run.
void CatchEndSignals();

// The exit status of a program that has ended in order: 1 after a lost
// display, else 0.  After a caught signal it does not return: the signal is
// raised again with its default action, so that the parent sees how the
// program ended.
int EndStatus();

// A write beyond the file size limit (ulimit -f) fails with EFBIG instead of
// ending the program with SIGXFSZ: the writer then keeps the old file whole
// and the failure is said.  CatchEndSignals does this too.
void FailWritesBeyondTheSizeLimit();

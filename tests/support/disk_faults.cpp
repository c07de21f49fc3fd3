/*
 * Counts disk operations through a hook and makes the chosen one return an error or kill the
 * process. The settings and the count are globals, so one plan is in force at a time: a new
 * DiskFault or a call of KillAtDiskOp starts the count again at zero and replaces the plan before
 * it.
 */
#include "tests/support/disk_faults.h"

#include <signal.h>

#include <cerrno>

namespace {

int target = 0;
int error_of = 0;
int seen = 0;
bool kill_instead = false;
bool has_fired = false;
DiskOp fired_op = DiskOp::Open;

int usual_error(DiskOp op) {
  switch (op) {
    case DiskOp::Write: return ENOSPC;
    case DiskOp::Sync:
    case DiskOp::Close:
    case DiskOp::Read: return EIO;
    case DiskOp::Open:
    case DiskOp::MakeFolder:
    case DiskOp::Rename:
    case DiskOp::Link:
    case DiskOp::Remove:
    case DiskOp::Attributes: return EACCES;
    case DiskOp::List:
    case DiskOp::Status: return EIO;
  }
  return EIO;
}

int hook(DiskOp op) {
  // The count goes on past the target, so the fault strikes once: with target 3 the calls give 0,
  // 0, the error, then 0 again. A target of 0 is never met, as the count is already 1 at the first
  // call.
  if (++seen != target) return 0;
  if (kill_instead) raise(SIGKILL);
  has_fired = true;
  fired_op = op;
  return error_of != 0 ? error_of : usual_error(op);
}

}  // namespace

DiskFault::DiskFault(int n, int error) {
  target = n;
  error_of = error;
  seen = 0;
  kill_instead = false;
  has_fired = false;
  SetDiskFaultHook(hook);
}

DiskFault::~DiskFault() { SetDiskFaultHook(nullptr); }

bool DiskFault::fired() const { return has_fired; }
int DiskFault::calls() const { return seen; }
DiskOp DiskFault::op() const { return fired_op; }

void KillAtDiskOp(int n) {
  target = n;
  seen = 0;
  kill_instead = true;
  SetDiskFaultHook(hook);
}

const char* DiskOpName(DiskOp op) {
  switch (op) {
    case DiskOp::Open: return "open";
    case DiskOp::Read: return "read";
    case DiskOp::Write: return "write";
    case DiskOp::Sync: return "sync";
    case DiskOp::Close: return "close";
    case DiskOp::Rename: return "rename";
    case DiskOp::Link: return "link";
    case DiskOp::Remove: return "remove";
    case DiskOp::List: return "list";
    case DiskOp::MakeFolder: return "make folder";
    case DiskOp::Status: return "status";
    case DiskOp::Attributes: return "attributes";
  }
  return "?";
}

/*
 * Turns the signals that end the program into a request, then lets the caught one end the process.
 */
#include "app/signals.h"

#include <signal.h>

#include <csignal>

#include "platform/keyboard.h"

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t caught = 0;

void on_end_signal(int sig) {
  caught = sig;
  request_end(EndRequest::Signal);
}

}  // namespace

void FailWritesBeyondTheSizeLimit() { signal(SIGXFSZ, SIG_IGN); }

void CatchEndSignals() {
  FailWritesBeyondTheSizeLimit();
  struct sigaction sa = {};
  sa.sa_handler = on_end_signal;
  sigemptyset(&sa.sa_mask);
  for (int sig : EndSignals) sigaction(sig, &sa, nullptr);
}

int EndStatus() {
  if (caught != 0) {
    int sig = caught;
    // The default action must be back before the raise, or the handler would only record the
    // signal again.
    signal(sig, SIG_DFL);
    raise(sig);
    return 128 + sig;  // as a shell reports it, should the signal be held
  }
  return end_request() == EndRequest::DisplayLost ? 1 : 0;
}

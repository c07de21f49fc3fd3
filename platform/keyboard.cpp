#include "platform/keyboard.h"

#include <atomic>

namespace {

const Backend* active = nullptr;

// Lock-free, so that a signal handler may store into it.
std::atomic<int> requested{static_cast<int>(EndRequest::NotAsked)};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void set_backend(const Backend* backend) { active = backend; }

void request_end(EndRequest why) {
  int want = static_cast<int>(why);
  int now = requested.load();
  while (now < want && !requested.compare_exchange_weak(now, want)) {
  }
}

EndRequest end_request() { return static_cast<EndRequest>(requested.load()); }

void withdraw_close() {
  int close = static_cast<int>(EndRequest::Close);
  requested.compare_exchange_strong(close, static_cast<int>(EndRequest::NotAsked));
}

// Without a backend there is nobody to ask: every wait answers Esc.  A
// request that arrives during the wait is answered once the backend returns.
int getch() {
  if (end_request() != EndRequest::NotAsked) throw EndRequested{};
  if (!active) return 27;
  active->present();
  int b = active->next_byte();
  if (end_request() != EndRequest::NotAsked) throw EndRequested{};
  return b;
}

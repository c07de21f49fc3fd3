#include "platform/backend_script.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <thread>

#include "platform/pc_keys.h"
#include "platform/window.h"

namespace {

std::deque<ScriptStep> steps;
ShotTaker take_shot;
std::atomic<long> keys_read = 0;  // read by a watchdog thread
std::vector<std::string> titles;
bool hold = false;

// The wait of a user who stopped typing: it ends only with a request to
// end.  "holding" on the standard output tells that it has begun.
void wait_for_end() {
  std::puts("holding");
  std::fflush(stdout);
  while (end_request() == EndRequest::NotAsked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void present_title() {
  std::string title = window_title();
  if (titles.empty() || titles.back() != title) titles.push_back(std::move(title));
}

// Takes the shots that stand before the next byte, then hands out the byte.
int next_scripted_byte() {
  while (!steps.empty() && steps.front().byte < 0) {
    if (take_shot) take_shot(steps.front().shot);
    steps.pop_front();
  }
  if (steps.empty() && hold) {
    wait_for_end();
    return ByteEsc;  // not taken: getch leaves the screen
  }
  if (steps.empty()) throw KeysExhausted{};
  int b = steps.front().byte;
  steps.pop_front();
  keys_read++;
  return b;
}

const Backend script = {present_title, next_scripted_byte};

}  // namespace

void script_backend_start(std::vector<ScriptStep> list, ShotTaker taker, bool hold_at_end) {
  steps.assign(list.begin(), list.end());
  take_shot = std::move(taker);
  hold = hold_at_end;
  keys_read = 0;
  titles.clear();
  set_backend(&script);
}

std::vector<std::string> script_pending_shots() {
  std::vector<std::string> names;
  for (const ScriptStep& s : steps)
    if (s.byte < 0) names.push_back(s.shot);
  return names;
}

int script_pending_bytes() {
  int n = 0;
  for (const ScriptStep& s : steps)
    if (s.byte >= 0) n++;
  return n;
}

std::vector<std::string> script_titles() { return titles; }

long script_keys_read() { return keys_read; }

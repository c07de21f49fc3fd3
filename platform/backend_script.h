// The scripted backend: key bytes and screenshot requests from a list.
//
// Used by the replay tool and the tests.  A shot is taken when the program
// next waits for a key; when the list has no byte left for a wait, the wait
// throws KeysExhausted, which the driver of the script catches.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/keyboard.h"

// One step of a script: a key byte, or (byte < 0) a shot named `shot`.
struct ScriptStep {
  int byte;
  std::string shot;
};

// Thrown by a wait for a key after the script's last byte.
struct KeysExhausted {};

// Takes the shot named `name` of the screen as it stands.
using ShotTaker = std::function<void(const std::string& name)>;

// Makes `steps` the keys of getch; `take_shot` takes the shots (none are
// taken without it).  With `hold`, a wait after the last byte lasts, as a
// user's who stopped typing, until the program is asked to end (a signal);
// it prints "holding" when it begins.
void script_backend_start(std::vector<ScriptStep> steps, ShotTaker take_shot = nullptr, bool hold = false);

// Shots that the script still holds (asked for after the program ended).
std::vector<std::string> script_pending_shots();

// Bytes the script still holds.
int script_pending_bytes();

// The window titles at the waits for a key so far, each as often as it
// changed: what a title bar would have shown one after the other.
std::vector<std::string> script_titles();

// Number of waits for a key answered so far; safe to read from any thread.
long script_keys_read();

/*
 * Keeps the connected hooks and one pending notice in file-wide state; each query tests its own
 * hook, so a WindowHooks with some left empty still gets the defaults.
 */
#include "platform/window.h"

#include <utility>

namespace {

WindowHooks hooks;
std::string notice;

}  // namespace

void connect_window(WindowHooks h) { hooks = std::move(h); }

void disconnect_window() { hooks = WindowHooks{}; }

std::string window_title() { return hooks.title ? hooks.title() : ProgramName; }

KeyBytes click_key(int x, int y) { return hooks.click ? hooks.click(x, y) : KeyBytes{}; }

KeyBytes wheel_key(int direction) { return hooks.wheel ? hooks.wheel(direction) : KeyBytes{}; }

void post_notice(std::string text) { notice = std::move(text); }

std::string take_notice() { return std::exchange(notice, std::string()); }

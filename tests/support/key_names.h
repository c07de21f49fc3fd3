// Test support: the keys of a DOS byte stream by name.
#pragma once

#include <string>
#include <vector>

// The keys the bytes make, as getch gives them (an extended key is 0 and
// its scan code), each by the name a replay script gives it: "F1", "S-F1",
// "C-Left", "Enter", "\"a\"" for a typed character.  Alt with a letter or
// digit, which scripts do not send, is "A-a" .. "A-0"; a key without a name
// is its bytes, "byte:N" or "byte:0 byte:N".
std::vector<std::string> key_names(const std::vector<int>& bytes);

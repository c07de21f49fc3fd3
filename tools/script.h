// The replay script: whitespace-separated tokens, '#' to the end of a line
// a comment.  Key names (F1, S-F1, C-Left, Enter, A-v, ...), "text" typed as
// plain keys, byte:N for a raw byte and `shot NAME` for a screenshot.
#pragma once

#include <string>
#include <vector>

#include "platform/backend_script.h"

// Appends the steps of `text` to `steps`.  On an unknown token returns false
// and names it in `bad`.
bool parse_script(const std::string& text, std::vector<ScriptStep>& steps, std::string& bad);

// The key decoder: the bytes of the key stream as keys.
#pragma once

#include "core/key.h"

// The key of an extended key's scan code, and of a plain key's byte.
Key extended_key_of(unsigned char scan);
Key plain_key_of(unsigned char byte);

// Waits for one whole key (an extended key is two bytes) and decodes it.
// F12 comes back as the extended key it is; read_key (ui/input.h) answers
// it with the help page.
Key next_key();

// F12, which shows the help page of the screen shown.
bool is_help_key(Key k);

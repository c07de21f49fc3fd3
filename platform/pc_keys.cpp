#include "platform/pc_keys.h"

#include <cstring>

int extended_scan(const ExtendedKey& key, int mods) {
  if (mods & ModAlt) return key.alt;
  if (mods & ModCtrl) return key.ctrl;
  if (mods & ModShift) return key.shift;
  return key.plain;
}

const ExtendedKey* extended_key_named(const char* name) {
  for (const ExtendedKey& k : ExtendedKeys)
    if (std::strcmp(k.name, name) == 0) return &k;
  return nullptr;
}

// The letter rows of the PC keyboard start at scan codes 16 (Q), 30 (A) and
// 44 (Z), one code per key from the left.
int alt_scan(char c) {
  static const struct { const char* keys; int first; } Rows[] = {
      {"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  if (c >= '1' && c <= '9') return scan::AltDigit1 + (c - '1');
  if (c == '0') return scan::AltDigit1 + 9;
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (c < 'a' || c > 'z') return -1;
  for (const auto& row : Rows)
    if (const char* p = std::strchr(row.keys, c)) return row.first + static_cast<int>(p - row.keys);
  return -1;
}

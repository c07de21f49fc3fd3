/*
 * Walks a stream of key bytes and names each key, taking a 0 together with the byte after it as
 * one extended key. Names come from the tables of pc_keys.h, and a code that matches nothing is
 * written as its bytes.
 */
#include "tests/support/key_names.h"

#include "platform/pc_keys.h"

namespace {

std::string extended_name(int code) {
  static const struct { const char* prefix; int mods; } Forms[] = {
      {"", 0}, {"S-", ModShift}, {"C-", ModCtrl}, {"A-", ModAlt}};
  if (code == scan::ShiftTab) return "S-Tab";
  // The first match wins, with the unshifted form tried before Shift, Ctrl and Alt.
  for (const auto& form : Forms)
    for (const ExtendedKey& k : ExtendedKeys)
      if (extended_scan(k, form.mods) == code) return form.prefix + std::string(k.name);
  for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789"))
    if (alt_scan(c) == code) return std::string("A-") + c;
  return "byte:0 byte:" + std::to_string(code);
}

std::string plain_name(int byte) {
  static const struct { int byte; const char* name; } Names[] = {
      {ByteBackspace, "Backspace"}, {ByteTab, "Tab"}, {ByteEnter, "Enter"}, {ByteEsc, "Esc"}, {ByteSpace, "Space"}};
  for (const auto& n : Names)
    if (n.byte == byte) return n.name;
  // The double quote is left out because it delimits typed characters, so it becomes byte:34.
  if (byte > ' ' && byte < 127 && byte != '"') return std::string("\"") + static_cast<char>(byte) + "\"";
  return "byte:" + std::to_string(byte);
}

}  // namespace

std::vector<std::string> key_names(const std::vector<int>& bytes) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < bytes.size(); i++) {
    // A 0 at the very end has no scan code to follow it and is named byte:0.
    if (bytes[i] == 0 && i + 1 < bytes.size())
      names.push_back(extended_name(bytes[++i]));
    else
      names.push_back(plain_name(bytes[i]));
  }
  return names;
}

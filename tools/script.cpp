/*
 * Turns the text of a replay script into a flat list of steps, each either one key byte or, marked
 * by -1, the name of a screenshot. parse_script cuts out tokens and offers each to the key helpers
 * in turn until one accepts it and appends its bytes. A helper that refuses a token appends
 * nothing, so the next one starts from an unchanged list.
 */
#include "tools/script.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/pc_keys.h"

namespace {

// The keys that are not in the table of extended keys.
struct NamedKey {
  const char* name;
  int first;   // 0 for an extended key, else the plain byte
  int second;  // scan code of an extended key
};

const NamedKey Keys[] = {
    {"C-Home", 0, scan::CtrlHome}, {"C-End", 0, scan::CtrlEnd},   {"C-PgUp", 0, scan::CtrlPgUp},
    {"C-PgDn", 0, scan::CtrlPgDn}, {"C-Left", 0, scan::CtrlLeft}, {"C-Right", 0, scan::CtrlRight},
    {"S-Tab", 0, scan::ShiftTab},  {"Enter", ByteEnter, -1},      {"Esc", ByteEsc, -1},
    {"Tab", ByteTab, -1},          {"Space", ByteSpace, -1},      {"Backspace", ByteBackspace, -1},
};

void push_byte(std::vector<ScriptStep>& steps, int b) { steps.push_back({b, ""}); }

// An extended key by its name in the key table (F1, Up, PgDn ...); F1..F10
// also with a Shift (S-), Ctrl (C-) or Alt (A-) prefix.
bool extended_key(const std::string& tok, std::vector<ScriptStep>& steps) {
  static const struct { const char* prefix; int mods; } Forms[] = {
      {"S-", ModShift}, {"C-", ModCtrl}, {"A-", ModAlt}};
  int mods = 0;
  std::string name = tok;
  for (const auto& form : Forms)
    if (tok.rfind(form.prefix, 0) == 0) {
      mods = form.mods;
      name = tok.substr(2);
    }
  const ExtendedKey* k = extended_key_named(name.c_str());
  if (k == nullptr) return false;
  bool f1_to_f10 = k->plain >= scan::F1 && k->plain <= scan::F10;
  // Only F1 to F10 take a prefix here. C-Left is refused and falls through to named_key, which
  // finds it in Keys.
  if (mods != 0 && !f1_to_f10) return false;
  push_byte(steps, 0);
  push_byte(steps, extended_scan(*k, mods));
  return true;
}

// Alt with a letter or a digit: A-v, A-V and A-1 alike.
bool alt_key(const std::string& tok, std::vector<ScriptStep>& steps) {
  if (tok.size() != 3 || tok.compare(0, 2, "A-") != 0) return false;
  int code = alt_scan(tok[2]);
  if (code < 0) return false;
  push_byte(steps, 0);
  push_byte(steps, code);
  return true;
}

bool named_key(const std::string& tok, std::vector<ScriptStep>& steps) {
  for (const NamedKey& k : Keys) {
    if (tok != k.name) continue;
    push_byte(steps, k.first);
    if (k.first == 0) push_byte(steps, k.second);
    return true;
  }
  return false;
}

bool raw_byte(const std::string& tok, std::vector<ScriptStep>& steps) {
  // At most three digits may follow the colon, which keeps atoi in range; byte:256 passes here and
  // is refused by the check against 255.
  if (tok.compare(0, 5, "byte:") != 0 || tok.size() == 5 || tok.size() > 8) return false;
  for (std::size_t i = 5; i < tok.size(); i++)
    if (!std::isdigit(static_cast<unsigned char>(tok[i]))) return false;
  int n = std::atoi(tok.c_str() + 5);
  if (n > 255) return false;
  push_byte(steps, n);
  return true;
}

}  // namespace

bool parse_script(const std::string& text, std::vector<ScriptStep>& steps, std::string& bad) {
  std::size_t i = 0, n = text.size();
  bool want_shot_name = false;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isspace(c)) { i++; continue; }
    if (c == '#') {
      while (i < n && text[i] != '\n') i++;
      continue;
    }
    // Quoted text has no escapes and may run over line ends. After shot, a quote is simply part of
    // the name.
    if (c == '"' && !want_shot_name) {
      std::size_t end = text.find('"', i + 1);
      if (end == std::string::npos) {
        bad = text.substr(i);
        return false;
      }
      // Without the cast, a character 255 would be -1 where char is signed, and so be taken for a
      // screenshot.
      for (std::size_t k = i + 1; k < end; k++) push_byte(steps, static_cast<unsigned char>(text[k]));
      i = end + 1;
      continue;
    }
    std::size_t start = i;
    while (i < n && !std::isspace(static_cast<unsigned char>(text[i]))) i++;
    std::string tok = text.substr(start, i - start);
    // The name is taken before the key lookup, so "shot F1" names a picture and presses no key.
    if (want_shot_name) {
      steps.push_back({-1, tok});
      want_shot_name = false;
    } else if (tok == "shot") {
      want_shot_name = true;
    } else if (!extended_key(tok, steps) && !alt_key(tok, steps) && !named_key(tok, steps) &&
               !raw_byte(tok, steps)) {
      // Steps appended before the bad token stay in the list, so a caller must heed the false
      // result.
      bad = tok;
      return false;
    }
  }
  // The text ended after shot with no name to follow.
  if (want_shot_name) {
    bad = "shot";
    return false;
  }
  return true;
}

#include "tools/script.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

struct NamedKey {
  const char* name;
  int first;   // 0 for an extended key, else the plain byte
  int second;  // scan code of an extended key
};

const NamedKey Keys[] = {
    {"Up", 0, 72},        {"Down", 0, 80},       {"Left", 0, 75},     {"Right", 0, 77},
    {"Home", 0, 71},      {"End", 0, 79},        {"PgUp", 0, 73},     {"PgDn", 0, 81},
    {"Ins", 0, 82},       {"Del", 0, 83},        {"C-Home", 0, 119},  {"C-End", 0, 117},
    {"C-PgUp", 0, 132},   {"C-PgDn", 0, 118},    {"C-Left", 0, 115},  {"C-Right", 0, 116},
    {"F11", 0, 133},      {"F12", 0, 134},       {"S-Tab", 0, 15},    {"Enter", 13, -1},
    {"Esc", 27, -1},      {"Tab", 9, -1},        {"Space", 32, -1},   {"Backspace", 8, -1},
};

void push_byte(std::vector<ScriptStep>& steps, int b) { steps.push_back({b, ""}); }

// F1..F10 and their Shift (S-), Ctrl (C-) and Alt (A-) forms.
bool function_key(const std::string& tok, std::vector<ScriptStep>& steps) {
  static const struct { const char* prefix; int base; } Forms[] = {
      {"F", 58}, {"S-F", 83}, {"C-F", 93}, {"A-F", 103}};
  for (const auto& form : Forms) {
    std::size_t p = std::strlen(form.prefix);
    if (tok.compare(0, p, form.prefix) != 0 || tok.size() == p || tok.size() > p + 2) continue;
    std::string digits = tok.substr(p);
    if (!std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '0') continue;
    if (digits.size() == 2 && !std::isdigit(static_cast<unsigned char>(digits[1]))) continue;
    int n = std::atoi(digits.c_str());
    if (n < 1 || n > 10) continue;
    push_byte(steps, 0);
    push_byte(steps, form.base + n);
    return true;
  }
  return false;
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
    if (c == '"' && !want_shot_name) {
      std::size_t end = text.find('"', i + 1);
      if (end == std::string::npos) {
        bad = text.substr(i);
        return false;
      }
      for (std::size_t k = i + 1; k < end; k++) push_byte(steps, static_cast<unsigned char>(text[k]));
      i = end + 1;
      continue;
    }
    std::size_t start = i;
    while (i < n && !std::isspace(static_cast<unsigned char>(text[i]))) i++;
    std::string tok = text.substr(start, i - start);
    if (want_shot_name) {
      steps.push_back({-1, tok});
      want_shot_name = false;
    } else if (tok == "shot") {
      want_shot_name = true;
    } else if (!function_key(tok, steps) && !named_key(tok, steps) && !raw_byte(tok, steps)) {
      bad = tok;
      return false;
    }
  }
  if (want_shot_name) {
    bad = "shot";
    return false;
  }
  return true;
}

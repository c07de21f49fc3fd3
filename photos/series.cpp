/*
 * Turns the text of a positions list into the open photograph's name, the stations and the finest
 * step their positions are written to. The text is taken line by line: each line is split into
 * fields, the first non-blank one must be the header, and each later one names a file and gives
 * either the word open or a number. Parsing stops at the first fault with a message naming the
 * line. What concerns the list as a whole, an open photograph and two stations at least, is
 * checked once the lines are used up.
 */
#include "photos/series.h"

#include <cstdlib>
#include <cmath>
#include <algorithm>
#include <map>

namespace {

// The carriage return counts as blank, so lines ending in CR LF read like those ending in LF.
std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Only ASCII letters change, whatever the locale; the bytes of UTF-8 characters pass through.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The fields of one line: split at commas outside double quotes, each
// trimmed and unquoted ("" within quotes is one quote).  False for a quote
// left open.
bool split_fields(const std::string& line, std::vector<std::string>* fields) {
  fields->clear();
  std::string field;
  bool quoted = false, was_quoted = false;
  for (std::size_t i = 0; i < line.size(); i++) {
    char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        i++;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && trim(field).empty()) {
      // A quote opens a quoted field only while nothing but blanks precede it, and those blanks
      // are dropped. Later in bare text, as in a"b, it is an ordinary character.
      quoted = was_quoted = true;
      field.clear();
    } else if (c == ',') {
      fields->push_back(was_quoted ? field : trim(field));
      field.clear();
      was_quoted = false;
    } else {
      field += c;
    }
  }
  if (quoted) return false;
  // No comma follows the last field, so it is added here; a line ending in a comma thus yields an
  // empty last field.
  fields->push_back(was_quoted ? field : trim(field));
  return true;
}

// A photograph's name that stays within the series' folder.
bool plain_name(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Read as unsigned, the bytes of UTF-8 names lie above 0x7F and pass; as signed chars they could
  // be negative and be refused as control characters.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

// A decimal number as written ("12.35", "-0.5", "1.2e-3"), and the step of
// its last written digit.  False for anything else.
bool parse_number(const std::string& text, double* value, double* step) {
  std::string t = text;
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty() || t[0] == '+') return false;
  // [-]digits[.digits][e[+-]digits], a digit at least before the exponent.
  std::size_t i = t[0] == '-' ? 1 : 0, digits = 0, dot = std::string::npos;
  auto digit = [&](std::size_t k) { return k < t.size() && t[k] >= '0' && t[k] <= '9'; };
  for (; i < t.size() && (digit(i) || (t[i] == '.' && dot == std::string::npos)); i++)
    if (t[i] == '.') dot = i;
    else digits++;
  if (digits == 0) return false;
  const std::size_t e = i;
  int exponent = 0;
  if (i < t.size()) {
    if (t[i] != 'e' && t[i] != 'E') return false;
    i++;
    bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) i++;
    if (!digit(i)) return false;
    // The cap keeps a long run of exponent digits from overflowing int, and is still far beyond
    // the range of a double.
    for (; digit(i); i++) exponent = std::min(exponent * 10 + (t[i] - '0'), 100000);
    if (i != t.size()) return false;
    if (negative) exponent = -exponent;
  }
  // The syntax is checked: strtod, which the C locale reads with a point,
  // gives the nearest double.
  *value = std::strtod(t.c_str(), nullptr);
  // A well-formed number too large for a double, such as 1e999, comes back infinite and is refused
  // here.
  if (!std::isfinite(*value)) return false;
  // The decimals are counted up to the exponent mark: "12.35" has 2 and a step of 0.01; "1.2e-3"
  // has 1, and with the exponent -3 a step of 0.0001.
  int decimals = dot == std::string::npos ? 0 : int(e - dot - 1);
  *step = std::pow(10.0, exponent - decimals);
  return true;
}

std::string at_line(int n) { return std::string(PositionsFile) + " line " + std::to_string(n) + ": "; }

}  // namespace

bool ParsePositions(const std::string& text, SeriesList& out, std::string* error) {
  // Cleared first, so nothing of an earlier list survives; after a failure it holds what was read
  // before the fault.
  out = SeriesList();
  std::map<std::string, int> named;  // file -> its line
  int open_line = 0, number = 0;
  bool header = false;
  std::vector<std::string> fields;
  std::size_t at = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;  // a byte-order mark
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    // Blank lines are counted too, so that messages give the line numbers an editor shows.
    number++;
    if (trim(line).empty()) continue;
    if (line.find('\0') != std::string::npos || !split_fields(line, &fields)) {
      *error = at_line(number) + "not a line of file,position";
      return false;
    }
    if (!header) {
      if (fields.size() != 2 || lower(fields[0]) != "file" || lower(fields[1]) != "position") {
        *error = at_line(number) + "the header must read file,position";
        return false;
      }
      header = true;
      continue;
    }
    if (fields.size() != 2) {
      *error = at_line(number) + "a photograph's file and its position, two fields, not " +
               std::to_string(fields.size());
      return false;
    }
    const std::string& file = fields[0];
    if (!plain_name(file)) {
      *error = at_line(number) + "\"" + file + "\" is no file name within the series' folder";
      return false;
    }
    if (auto seen = named.find(file); seen != named.end()) {
      *error = at_line(number) + file + " is listed twice (also line " + std::to_string(seen->second) + ")";
      return false;
    }
    // The open photograph is entered as well, so one file cannot be both open and a station.
    named[file] = number;
    if (lower(fields[1]) == "open") {
      if (open_line != 0) {
        *error = at_line(number) + "a second open photograph (the first on line " + std::to_string(open_line) + ")";
        return false;
      }
      open_line = number;
      out.open = file;
      continue;
    }
    double position = 0, step = 0;
    if (!parse_number(fields[1], &position, &step)) {
      *error = at_line(number) + "the position of " + file + " is no number: \"" + fields[1] + "\"";
      return false;
    }
    out.stations.push_back(Station{file, position, number});
    // Zero stands for no station yet. Positions 12.3 and then 12.35 give 0.1, then 0.01: the
    // finest step wins.
    out.resolution = out.resolution == 0 ? step : std::min(out.resolution, step);
  }
  if (!header) {
    *error = std::string(PositionsFile) + " is empty; it needs the header file,position and a line per photograph";
    return false;
  }
  if (open_line == 0) {
    *error = std::string(PositionsFile) + " names no open photograph (a line with the position open)";
    return false;
  }
  if (out.stations.size() < 2) {
    *error = std::string(PositionsFile) + " lists " + std::to_string(out.stations.size()) +
             " station" + (out.stations.size() == 1 ? "" : "s") + "; a series needs two at least";
    return false;
  }
  return true;
}

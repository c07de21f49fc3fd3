/*
 * Both texts are built row by row by appending to one string. A row opens with an integer, Field
 * adds each following number with its own leading comma, and the row ends with an explicit
 * newline. `test` must be set for the zones and `reduction` for the profile.
 */
#include <charconv>
#include <cmath>
#include <cstdio>

#include "files/export.h"

namespace {

// A number in the shortest form that reads back as the same value; an
// empty field for one that is not finite.
void Field(std::string& line, double v) {
  line += ',';
  // The comma is already written, so the columns after an empty field keep their place.
  if (!std::isfinite(v)) return;
  char buf[32];
  // The shortest form of a double takes at most 24 characters, so 32 always hold it.
  line.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace

std::string ZonesCsv(const TestResults& results) {
  const char* unit = results.test->Unit != 0 ? "in" : "mm";
  // The first row decides the set columns of the heading; rows must have equally many sets to line
  // up with it.
  int sets = results.zones.empty() ? 0 : results.zones.front().sets;
  char head[96];
  std::string text = "zone";
  std::snprintf(head, sizeof head, ",effective radius (%s)", unit);
  text += head;
  for (int k = 1; k <= sets; k++) {
    std::snprintf(head, sizeof head, ",set %d (%s)", k, unit);
    text += head;
  }
  std::snprintf(head, sizeof head, ",mean (%s),ideal (%s),difference (%s)", unit, unit, unit);
  text += head;
  std::snprintf(head, sizeof head, ",tolerance low (%s),tolerance high (%s),outside\n", unit, unit);
  text += head;
  for (std::size_t i = 0; i < results.zones.size(); i++) {
    const ZoneRow& z = results.zones[i];
    text += std::to_string(z.zone);
    Field(text, z.radius);
    for (int k = 0; k < z.sets; k++) Field(text, z.readings[k]);
    Field(text, z.mean);
    Field(text, z.ideal);
    Field(text, z.difference);
    if (i < results.tolerance.size()) {
      const ZoneTolerance& band = results.tolerance[i];
      Field(text, band.low);
      Field(text, band.high);
      text += band.outside ? ",1" : ",0";
    } else {
      // Three commas make three empty fields, for low, high and outside.
      text += ",,,";
    }
    text += '\n';
  }
  return text;
}

std::string ProfileCsv(const TestResults& results) {
  const Reduction& r = *results.reduction;
  std::string text =
      "point,radius (%),radius (mm),surface error (nm),transverse error (normalised)\n";
  for (int i = 0; i <= Npoint; i++) {
    text += std::to_string(i);
    Field(text, 100.0 * i / Npoint);
    Field(text, r.Xpoint[i]);
    // From mm to nm: 0.0001 mm is written as 100.
    Field(text, r.dz[i] * 1e6);
    Field(text, r.TE[i]);
    text += '\n';
  }
  return text;
}

/*
 * Turns a series reading, or only the disc and the test's mask, into JSON text: one indented form
 * and two compact ones. The three builders share the helpers for the unit and the disc, so these
 * look the same in each. The objects are ordered, so the keys come out in the order in which the
 * code adds them.
 */
#include "app/series_json.h"

#include <nlohmann/json.hpp>

namespace {

const char* unit_name(const TestDescription& d) { return d.Unit != 0 ? "in" : "mm"; }

nlohmann::ordered_json disc_json(const Disc& disc) {
  return {{"x", disc.cx}, {"y", disc.cy}, {"radius", disc.radius}};
}

}  // namespace

// NotFound shares the last return with a value outside the enumeration. As there is no default
// case, a compiler can warn when a new status has no word.
std::string ZoneStatusWord(ZoneStatus s) {
  switch (s) {
    case ZoneStatus::Read: return "read";
    case ZoneStatus::IllDetermined: return "ill-determined";
    case ZoneStatus::BelowStations: return "below the stations";
    case ZoneStatus::AboveStations: return "above the stations";
    case ZoneStatus::NotFound: break;
  }
  return "not found";
}

std::string SeriesJson(const TestDescription& test, const SeriesReading& r) {
  nlohmann::ordered_json j;
  j["unit"] = unit_name(test);
  j["card"] = r.card;
  // Made an array from the start, since a fresh JSON value is null: a reading without zones gives
  // [].
  nlohmann::ordered_json zones = nlohmann::ordered_json::array();
  for (const ZoneReading& z : r.zones)
    zones.push_back({{"zone", z.zone},
                     {"radius", z.radius},
                     {"reading", z.reading},
                     {"sigma", z.sigma},
                     {"stations", z.stations},
                     {"status", ZoneStatusWord(z.status)}});
  j["zones"] = zones;
  j["disc"] = disc_json(r.disc);
  return j.dump(2);
}

std::string SeriesDiagnosticsJson(const TestDescription& test, const SeriesReading& r) {
  nlohmann::ordered_json j;
  j["unit"] = unit_name(test);
  j["mirror_radius"] = test.Diam / 2;
  j["card"] = r.card;
  j["disc"] = disc_json(r.disc);
  nlohmann::ordered_json zones = nlohmann::ordered_json::array();
  for (const ZoneReading& z : r.zones) {
    nlohmann::ordered_json balance = nlohmann::ordered_json::array();
    // Two numbers in braces become an array, [position, value]; the braces of the zone below
    // become an object because each of its entries is a pair that starts with a string.
    for (const auto& [position, value] : z.balance) balance.push_back({position, value});
    zones.push_back({{"zone", z.zone},
                     {"radius", z.radius},
                     {"reading", z.reading},
                     {"sigma", z.sigma},
                     {"status", ZoneStatusWord(z.status)},
                     {"balance", balance},
                     {"line_null", z.line_null},
                     {"line_slope", z.line_slope}});
  }
  j["zones"] = zones;
  return j.dump();
}

std::string SeriesLayoutJson(const TestDescription& test, const Disc& disc) {
  nlohmann::ordered_json j;
  j["unit"] = unit_name(test);
  j["mirror_radius"] = test.Diam / 2;
  j["disc"] = disc_json(disc);
  nlohmann::ordered_json zones = nlohmann::ordered_json::array();
  for (int z = 1; z <= test.Nmask; z++) zones.push_back({{"zone", z}, {"radius", test.Mask[z][2]}});
  j["zones"] = zones;
  return j.dump();
}

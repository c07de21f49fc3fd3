// A series' readings as JSON: what `velmar photos --json` prints and what
// the web page's reader gives, one text for both.
#pragma once

#include <string>

#include "core/record.h"
#include "photos/reader.h"

// The word of a zone's status in the table and the JSON ("read",
// "ill-determined", "below the stations", ...).
std::string ZoneStatusWord(ZoneStatus s);

// One object: the unit, whether a card was read, the zones (zone, radius,
// reading, sigma, stations, status) and the disc (x, y, radius in pixels),
// indented by two.
std::string SeriesJson(const TestDescription& test, const SeriesReading& r);

// What the page draws a reading with: the disc, and per zone its effective
// radius, reading, sigma and status, its balance at each station
// [[position, balance], ...] and the line fitted through it (null, slope).
std::string SeriesDiagnosticsJson(const TestDescription& test, const SeriesReading& r);

// Where the zones lie in the photographs: the disc, the mirror's radius and
// each zone's effective radius, as JSON.
std::string SeriesLayoutJson(const TestDescription& test, const Disc& disc);

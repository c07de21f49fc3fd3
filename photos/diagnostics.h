// Pictures that show why a series was read as it was: each zone's balance
// against the station with the line fitted through it and the null, and
// the open photograph with the disc and the zones found on it.  Encoded as
// grey PNG bytes; the caller writes them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/image.h"
#include "core/record.h"
#include "photos/reader.h"

// A zone's balance (left against right) at each station, the fitted line,
// and the reading with its sigma marked.
std::vector<std::uint8_t> BalancePicture(const ZoneReading& zone, const TestDescription& test);

// The open photograph (scaled to 512 to 1024 pixels a side) with the disc's
// rim, its centre and each zone's effective radius drawn over it.
std::vector<std::uint8_t> OpenPicture(const LinearImage& open, const TestDescription& test,
                                      const SeriesReading& reading);

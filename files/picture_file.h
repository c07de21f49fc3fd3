// A picture file, written whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the encoded picture `png` as `path`, an output of its kind
// (files/output.h): over a picture, never over a test or another file;
// false, the old file untouched, when it cannot (an empty `png` included).
bool WritePicture(const std::string& path, const std::vector<std::uint8_t>& png);

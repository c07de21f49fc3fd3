/*
 * An empty encoding stops before the writer, whose reason becomes a bool.
 */
#include "files/picture_file.h"

#include "files/output.h"

bool WritePicture(const std::string& path, const std::vector<std::uint8_t>& png) {
  return !png.empty() && WriteOutput(path, Bytes(png), OutputKind::Png).empty();
}

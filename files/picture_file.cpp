#include "files/picture_file.h"

#include "files/whole_file.h"

bool WritePicture(const std::string& path, const std::vector<std::uint8_t>& png) {
  if (png.empty()) return false;
  auto body = [&](std::FILE* f) { return std::fwrite(png.data(), 1, png.size(), f) == png.size(); };
  return WriteWholeFile(path.c_str(), Existing::Replace, body) == WriteResult::Written;
}

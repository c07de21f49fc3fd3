#include "platform/data_dir.h"

#include <filesystem>
#include <system_error>

// Where the data folder lies, seen from the folder of the programs; set by
// the build from its install layout.
#ifndef VELMAR_DATA_FROM_BIN
#error "VELMAR_DATA_FROM_BIN must name the data folder relative to the bin folder"
#endif

std::string installed_data_dir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  fs::path data = (program.parent_path() / VELMAR_DATA_FROM_BIN).lexically_normal();
  if (!fs::is_directory(data, ec)) return "";
  return data.string();
}

// Running the velmar command as the user does, from the shell, and reading
// back what it wrote: text files, JSON numbers and PNG pictures.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "tests/support/harness.h"

inline const char* const Examples[] = {"effect10", "four12", "mirror6mm", "mirror8"};

struct Ran {
  int status = -1;
  std::string out, err;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return "<no file " + path + ">";
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void Spill(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Runs `velmar ARGS` (shell words) in `dir` with the standard streams kept.
inline Ran RunVelmarIn(const std::string& dir, const std::string& args) {
  std::string err = dir + "/.stderr";
  std::string cmd = "cd '" + dir + "' && TZ=UTC '" VELMAR_BINARY_DIR "/velmar' " + args +
                    " 2>'" + err + "' </dev/null";
  Ran r;
  std::FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 512> buf;
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  int rc = pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.err = Slurp(err);
  std::remove(err.c_str());
  return r;
}

// A fresh folder holding bessel.dat and the given examples.
inline std::string FolderWith(std::initializer_list<const char*> tests) {
  std::string dir = make_temp_dir();
  namespace fs = std::filesystem;
  fs::copy_file(VELMAR_SOURCE_DIR "/examples/bessel.dat", dir + "/bessel.dat");
  for (const char* t : tests)
    fs::copy_file(std::string(VELMAR_SOURCE_DIR "/examples/") + t + ".vlm", dir + "/" + t + ".vlm");
  return dir;
}

// The number after "KEY": in `json`, searched from the text `after`; NaN
// when it is not there.
inline double JsonNumber(const std::string& json, const std::string& after, const std::string& key) {
  std::size_t from = json.find(after);
  if (from == std::string::npos) return std::nan("");
  std::size_t at = json.find("\"" + key + "\":", from);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

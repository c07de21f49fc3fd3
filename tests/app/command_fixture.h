// Running the velmar command as the user does, from the shell, and reading
// back what it wrote: text files, JSON numbers and PNG pictures.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/png.h"

inline const char* const Examples[] = {"effect10", "four12", "mirror6mm", "mirror8"};

struct Ran {
  int status = -1;
  std::string out, err;
};

// Runs `velmar ARGS` (shell words) in `dir` with the standard streams kept,
// after the shell words `before` (a ulimit, say).
inline Ran RunVelmarIn(const std::string& dir, const std::string& args, const std::string& before = "") {
  std::string err = dir + "/.stderr";
  std::string cmd = "cd '" + dir + "' && " + before + " TZ=UTC '" VELMAR_BINARY_DIR "/velmar' " + args +
                    " 2>'" + err + "' </dev/null";
  Ran r;
  std::FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 512> buf;
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  int rc = pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.err = ReadBytes(err);
  std::remove(err.c_str());
  return r;
}

// A fresh folder holding bessel.dat and the given examples.
inline std::string FolderWith(std::initializer_list<const char*> tests) {
  std::string dir = make_temp_dir();
  CopyExample("bessel.dat", dir);
  for (const char* t : tests) CopyExample(std::string(t) + ".vlm", dir);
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

// Puts a PNG into the framebuffer, so that the harness reads its text.
inline bool ShowPng(const std::string& path) {
  std::vector<int> px = read_png_indices(path);
  if (px.size() != static_cast<std::size_t>(ScreenW * ScreenH)) return false;
  for (int y = 0; y < ScreenH; y++)
    for (int x = 0; x < ScreenW; x++) framebuffer().px[y][x] = static_cast<std::uint8_t>(px[y * ScreenW + x]);
  return true;
}

// velmar: the command line and its subcommands; the window is the program
// velmar-window, which this one becomes (exec) in the folder it has found,
// so that a subcommand never loads the window's libraries.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/command_line.h"

#ifndef VELMAR_WINDOW_FROM_BIN
#error "VELMAR_WINDOW_FROM_BIN must name the window program's folder relative to the bin folder"
#endif

namespace {

constexpr const char* WindowProgramName = "velmar-window";

// The window program: beside this one (a build folder), else where the
// installation puts it.
std::string WindowProgram() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  fs::path beside = self.parent_path() / WindowProgramName;
  if (fs::exists(beside, ec)) return beside.string();
  return (self.parent_path() / VELMAR_WINDOW_FROM_BIN / WindowProgramName).lexically_normal().string();
}

int ExecWindow(const char* test) {
  std::string program = WindowProgram();
  std::fflush(stdout);
  char* argv[] = {program.data(), const_cast<char*>(test), nullptr};
  if (!program.empty()) execv(program.c_str(), argv);
  complain("velmar", "cannot start the window (%s): %s; velmar-replay runs without one",
           program.c_str(), std::strerror(errno));
  return ExitFailed;
}

}  // namespace

int main(int argc, char** argv) { return run_command_line(argc, argv, ExecWindow); }

// The velmar command line: the window program in a folder or on one test
// file, and the subcommands, which need no display.
#pragma once

// Exit statuses of every subcommand and of the command line itself.
constexpr int ExitDone = 0;    // everything asked for was done
constexpr int ExitFailed = 1;  // some of it could not be done; the others were
constexpr int ExitUsage = 2;   // the command line itself was wrong

// A subcommand: `velmar NAME ARGS...` calls run with argv[0] = NAME.
struct Subcommand {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* usage;  // its line of the help, after "velmar "
};

// Runs the window program with `test`, a test file of the current directory
// to open after the intro (null for the load panel); returns the exit status.
using WindowProgram = int (*)(const char* test);

// Dispatches argv: a subcommand, --help, --version, or a folder or test
// file, which becomes the current directory before the window opens.
int run_command_line(int argc, char** argv, WindowProgram window);

// "velmar NAME: " and the message on the standard error stream.
void complain(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The version of the build.
const char* velmar_version();

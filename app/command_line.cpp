#include "app/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/desktop_folder.h"
#include "app/signals.h"
#include "app/subcommands.h"
#include "core/record.h"
#include "files/testname.h"
#include "platform/disk.h"

namespace {

const Subcommand Subcommands[] = {
    {"report", report_command,
     "report FILE.vlm... [--offset MM] [--obstruction PCT] [--png DIR] [--csv] [--json]\n"
     "                [--uncertainty [--noise MM]]"},
    {"compare", compare_command, "compare A.vlm B.vlm... [-o FILE.png] | compare --history NAME [-o FILE.png]"},
    {"mask", mask_command,
     "mask --diameter D --roc R [--unit mm|in] [--zones N] [--conic K] [--first-inner X]\n"
     "              [--opening H] [-o FILE.svg] [--test NAME]"},
};

void print_help() {
  std::printf(
      "usage: velmar [DIR | FILE.vlm]\n"
      "       velmar SUBCOMMAND ARGS...   (no display needed)\n"
      "       velmar --desktop\n"
      "       velmar --help | --version\n\n"
      "Without an argument Velmar runs in the current folder; with DIR, in DIR; with\n"
      "FILE.vlm, in the file's folder with that test opened after the intro. With\n"
      "--desktop, as the desktop menu starts it, in the folder Velmar of your\n"
      "documents folder, made with the example tests on the first start.\n\n"
      "Subcommands:\n");
  for (const Subcommand& s : Subcommands) std::printf("  velmar %s\n", s.usage);
  std::printf("\n`velmar SUBCOMMAND --help` shows the options of one.\n");
}

// `velmar PATH`: a folder to run in, or a test file to open in its folder.
int run_on_path(const std::string& path, WindowProgram window) {
  FileFacts st = LookAt(path.c_str());
  if (st.kind == FileKind::None) {
    complain("velmar", "no such file or folder: %s", path.c_str());
    return ExitUsage;
  }
  std::string folder = path, test;
  if (st.kind != FileKind::Folder) {
    std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    test = slash == std::string::npos ? path : path.substr(slash + 1);
    if (st.kind != FileKind::Regular || !IsTestFileName(test.c_str())) {
      complain("velmar", "not a test file (NAME.vlm): %s", path.c_str());
      return ExitUsage;
    }
  }
  if (chdir(folder.c_str()) != 0) {
    complain("velmar", "cannot enter %s: %s", folder.c_str(), std::strerror(errno));
    return ExitUsage;
  }
  return window(test.empty() ? nullptr : test.c_str());
}

}  // namespace

void complain(const char* name, const char* format, ...) {
  std::fprintf(stderr, "%s: ", name);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

const char* velmar_version() { return VELMAR_VERSION; }

int run_command_line(int argc, char** argv, WindowProgram window) {
  FailWritesBeyondTheSizeLimit();
  if (argc < 2) return window(nullptr);
  std::string first = argv[1];
  for (const Subcommand& s : Subcommands)
    if (first == s.name) return s.run(argc - 1, argv + 1);
  if (first == "--help" || first == "-h") {
    print_help();
    return ExitDone;
  }
  if (first == "--version") {
    std::printf("velmar %s\n", velmar_version());
    return ExitDone;
  }
  if (first == DesktopFlag) {
    if (argc > 2) {
      complain("velmar", "%s takes no folder or test file, not %s (velmar --help)", DesktopFlag, argv[2]);
      return ExitUsage;
    }
    return EnterDesktopFolder() ? window(nullptr) : ExitFailed;
  }
  if (first.size() > 1 && first[0] == '-') {
    complain("velmar", "unknown option %s (velmar --help lists them)", first.c_str());
    return ExitUsage;
  }
  if (argc > 2) {
    complain("velmar", "one folder or test file at most, not %s too (velmar --help)", argv[2]);
    return ExitUsage;
  }
  return run_on_path(first, window);
}

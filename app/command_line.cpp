#include "app/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/desktop_folder.h"
#include "app/option_values.h"
#include "app/signals.h"
#include "app/subcommands.h"
#include "app/test_files.h"
#include "platform/disk.h"

namespace {

constexpr const char* Name = "velmar";

// The subcommands, in the order the help lists them.  A new one is a row
// here and its declaration in app/subcommands.h.
struct Subcommand {
  const char* name;
  SubcommandRun (*declare)(Command& command);
};

const Subcommand Subcommands[] = {
    {"report", report_command},
    {"compare", compare_command},
    {"mask", mask_command},
    {"simulate", simulate_command},
    {"photos", photos_command},
};

// The whole grammar: the window program's words and flags, and each
// subcommand with its own.
struct Grammar {
  CLI::App app{"velmar"};
  std::vector<std::string> paths;
  bool help = false, version = false, desktop = false;
  struct Entry {
    CLI::App* app;
    std::unique_ptr<Command> command;
    SubcommandRun run;
  };
  std::vector<Entry> entries;

  Grammar() {
    app.set_help_flag();
    app.allow_extras();
    app.add_option("paths", paths);
    app.add_flag("-h,--help", help)->disable_flag_override();
    app.add_flag("--version", version)->disable_flag_override();
    app.add_flag(DesktopFlag, desktop)->disable_flag_override();
    for (const Subcommand& s : Subcommands) {
      CLI::App* sub = app.add_subcommand(s.name);
      auto command = std::make_unique<Command>(*sub, std::string(Name) + " " + s.name);
      SubcommandRun run = s.declare(*command);
      entries.push_back({sub, std::move(command), std::move(run)});
    }
  }

  // The subcommand the command line names, or null.
  Entry* chosen() {
    for (Entry& e : entries)
      if (e.app->parsed()) return &e;
    return nullptr;
  }

  std::string help_text() const {
    std::string text =
        "usage: velmar [DIR | FILE.vlm]\n"
        "       velmar SUBCOMMAND ARGS...   (no display needed)\n"
        "       velmar --desktop\n"
        "       velmar --help | --version\n\n"
        "Without an argument Velmar runs in the current folder; with DIR, in DIR; with\n"
        "FILE.vlm, in the file's folder with that test opened after the intro. With\n"
        "--desktop, as the desktop menu starts it, in the folder Velmar of your\n"
        "documents folder, made with the example tests when it holds none.\n\n"
        "Subcommands:\n";
    for (const Entry& e : entries) {
      std::string lines = e.command->usage_lines();
      for (std::size_t at = 0; at != std::string::npos;) {
        std::size_t end = lines.find('\n', at);
        text += "  " + lines.substr(at, end - at) + "\n";
        at = end == std::string::npos ? end : end + 1;
      }
    }
    text += "\n`velmar SUBCOMMAND --help` shows the options of one.\n"
            "Exit status: 0 done; 1 some test or file could not be done (the others were);\n"
            "2 a wrong command line.\n";
    return text;
  }
};

// A first word that names nothing was meant as a subcommand when it is a
// plain word, without a folder or an extension.
bool UnknownSubcommand(const std::string& word) {
  return word.find_first_of("/.") == std::string::npos && LookAt(word.c_str()).kind == FileKind::None;
}

// `velmar PATH`: a folder to run in, or a test file to open in its folder.
int RunOnPath(const std::string& path, WindowProgram window) {
  FileFacts st = LookAt(path.c_str());
  if (st.kind == FileKind::None) {
    complain(Name, "no such file or folder: %s", Shown(path).c_str());
    return ExitUsage;
  }
  std::string folder = path, test;
  if (st.kind != FileKind::Folder) {
    TestFile f;
    if (st.kind != FileKind::Regular || !NameTestFile(path, f)) {
      complain(Name, "not a test file (NAME.vlm): %s", Shown(path).c_str());
      return ExitUsage;
    }
    folder = f.folder.empty() ? "." : f.folder;
    test = f.name;
  }
  if (chdir(folder.c_str()) != 0) {
    complain(Name, "cannot enter %s: %s", Shown(folder).c_str(), std::strerror(errno));
    return ExitUsage;
  }
  return window(test.empty() ? nullptr : test.c_str());
}

// The window program's own command line.
int RunWindowWords(Grammar& g, WindowProgram window) {
  if (g.help) {
    std::fputs(g.help_text().c_str(), stdout);
    return ExitDone;
  }
  if (g.version) {
    std::printf("velmar %s\n", velmar_version());
    return ExitDone;
  }
  std::vector<std::string> extra = g.app.remaining();
  if (!extra.empty()) {
    complain(Name, "unknown option %s (velmar --help lists them)", Shown(extra.front()).c_str());
    return ExitUsage;
  }
  // A test named in another case or without its .vlm, as the window finds it.
  if (!g.paths.empty()) {
    std::string found = FindTestFile(g.paths.front());
    if (LookAt(found.c_str()).kind != FileKind::None) g.paths.front() = found;
  }
  if (!g.paths.empty() && UnknownSubcommand(g.paths.front())) {
    complain(Name, "unknown subcommand %s, and no file or folder of that name (velmar --help)",
             Shown(g.paths.front()).c_str());
    return ExitUsage;
  }
  if (g.desktop) {
    if (!g.paths.empty()) {
      complain(Name, "%s takes no folder or test file, not %s (velmar --help)", DesktopFlag,
               Shown(g.paths.front()).c_str());
      return ExitUsage;
    }
    return EnterDesktopFolder() ? window(nullptr) : ExitFailed;
  }
  if (g.paths.size() > 1) {
    complain(Name, "one folder or test file at most, not %s too (velmar --help)",
             Shown(g.paths[1]).c_str());
    return ExitUsage;
  }
  return g.paths.empty() ? window(nullptr) : RunOnPath(g.paths.front(), window);
}

// The words and the subcommand's run; `name` becomes the start of the
// messages of the part that ran.
int Dispatch(int argc, char** argv, WindowProgram window, std::string& name) {
  // The words after the first "--" are operands, whatever they look like.
  std::vector<std::string> words(argv + 1, argv + argc);
  auto dashes = std::find(words.begin(), words.end(), "--");
  std::vector<std::string> after(dashes == words.end() ? dashes : dashes + 1, words.end());
  words.erase(dashes, words.end());
  std::reverse(words.begin(), words.end());  // the library takes them from the back

  Grammar g;
  Grammar::Entry* sub = nullptr;
  try {
    g.app.parse(words);
    sub = g.chosen();
  } catch (const CLI::ParseError& e) {
    sub = g.chosen();
    if (sub != nullptr) name = sub->command->name();
    complain(name.c_str(), "%s", ParseProblem(e).c_str());
    return ExitUsage;
  }
  if (sub == nullptr) {
    g.paths.insert(g.paths.end(), after.begin(), after.end());
    return RunWindowWords(g, window);
  }
  name = sub->command->name();
  if (argc < 2 || sub->app->get_name() != argv[1]) {
    complain(Name, "the subcommand %s comes first: velmar %s ...", sub->app->get_name().c_str(),
             sub->app->get_name().c_str());
    name = Name;
    return ExitUsage;
  }
  std::string problem = sub->command->take(after);
  if (sub->command->wants_help()) {
    std::fputs(sub->command->help().c_str(), stdout);
    return ExitDone;
  }
  if (!problem.empty()) {
    complain(name.c_str(), "%s", problem.c_str());
    return ExitUsage;
  }
  return sub->run();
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
  std::string name = Name;
  int status = Dispatch(argc, argv, window, name);
  // What could not be written to the standard output was not done.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    int error = errno;
    complain(name.c_str(), "cannot write to the standard output%s%s", error != 0 ? ": " : "",
             error != 0 ? std::strerror(error) : "");
    std::clearerr(stdout);
    return status == ExitDone ? ExitFailed : status;
  }
  return status;
}

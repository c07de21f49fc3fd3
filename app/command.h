// The grammar of one subcommand, `velmar NAME ...`, on the command-line
// library: its options and operands as typed, its help, and the messages of
// a command line it cannot take.  Every value is kept as the text typed; the
// subcommand reads numbers from it itself (app/option_values.h), so that
// every message is worded alike ("velmar report: --offset needs a number,
// not 'x'").
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

// What a subcommand runs once its command line is parsed: the exit status.
using SubcommandRun = std::function<int()>;

class Command {
 public:
  // `app` is the subcommand's part of the command line; `name` is "velmar
  // NAME", the start of its messages.
  Command(CLI::App& app, std::string name);

  const std::string& name() const { return name_; }

  // The first lines of --help: the usage (after "usage: ", each line of
  // several) and what the subcommand does.
  void usage(std::string lines, std::string about);
  const std::string& usage_lines() const { return usage_; }

  // The operands (the words that are not options), in order, also those
  // after "--"; none are taken unless this is called.
  void operands(std::vector<std::string>* list);

  // An option with a value (--offset MM, --offset=MM; -o FILE), at most
  // once; the text is left as it was when the option is not given.
  void value(const char* option, const char* value_name, const char* help, std::string* text);

  // An option without a value; given twice is the same as once.
  void flag(const char* option, const char* help, bool* on);

  // Whether the option was on the command line.
  bool given(const char* option) const;

  // The --help text.
  std::string help() const;

  // After parsing: the words after "--" join the operands, and -h or --help
  // stands.  Empty when the command line can be run; else what is wrong
  // with it (an unknown option, an operand of a subcommand that takes none,
  // an option's value that is another option's name).
  std::string take(const std::vector<std::string>& after_dashes);
  bool wants_help() const { return help_; }

 private:
  CLI::App& app_;
  std::string name_, usage_, about_;
  std::vector<std::string>* operands_ = nullptr;
  bool help_ = false;
};

// The message of a command line the library refused, as the command line's
// messages read: "--offset needs a value", "--zones is given twice".
std::string ParseProblem(const CLI::ParseError& e);

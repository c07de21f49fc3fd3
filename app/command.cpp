/*
 * Declares one subcommand's options on the command-line library, which writes the typed values
 * into the caller's variables as it parses. After a parse that succeeds, take() looks for what the
 * library let through; when the parse throws, ParseProblem rewords the library's message. help()
 * builds its rows from the options registered by then.
 */
#include "app/command.h"

#include <algorithm>

#include "app/option_values.h"

namespace {

// The option's names as help shows them: "-h, --help".
std::string NamesOf(const CLI::Option& o) {
  std::string names = o.get_name(false, true);
  std::string shown;
  for (char c : names) shown += c == ',' ? std::string(", ") : std::string(1, c);
  return shown;
}

// "--json" from the bare name the library gives a flag in some messages.
std::string Dashed(const std::string& name) {
  if (name.empty() || name[0] == '-') return name;
  return (name.size() == 1 ? "-" : "--") + name;
}

}  // namespace

Command::Command(CLI::App& app, std::string name) : app_(app), name_(std::move(name)) {
  app_.set_help_flag();
  // Unknown words do not stop the parse; they wait in remaining() for take() to report.
  app_.allow_extras();
  // Registered before any other option: help() moves the first row to the end, counting on it
  // being this one.
  flag("-h,--help", "this help", &help_);
}

void Command::usage(std::string lines, std::string about) {
  usage_ = std::move(lines);
  about_ = std::move(about);
}

// The list must outlive the parse and take(), as both add to it.
void Command::operands(std::vector<std::string>* list) {
  operands_ = list;
  app_.add_option("operands", *list);
}

void Command::value(const char* option, const char* value_name, const char* help,
                    std::string* text) {
  app_.add_option(option, *text, help)->type_name(value_name);
}

void Command::flag(const char* option, const char* help, bool* on) {
  app_.add_flag(option, *on, help)->disable_flag_override();
}

bool Command::given(const char* option) const {
  const CLI::Option* o = app_.get_option_no_throw(option);
  return o != nullptr && o->count() > 0;
}

std::string Command::help() const {
  std::string text = "usage: ";
  // Seven spaces, the width of "usage: ", line up the further usage lines.
  for (char c : usage_) text += c == '\n' ? std::string("\n       ") : std::string(1, c);
  text += "\n" + about_ + "\n";
  std::vector<std::pair<std::string, std::string>> rows;
  std::size_t width = 0;
  for (const CLI::Option* o : app_.get_options()) {
    if (o->get_positional()) continue;
    std::string names = NamesOf(*o);
    if (o->get_type_size() != 0) names += " " + o->get_type_name();
    rows.emplace_back(names, o->get_description());
    width = std::max(width, names.size());
  }
  // The help option last.
  std::rotate(rows.begin(), rows.begin() + 1, rows.end());
  for (const auto& [names, description] : rows)
    text += "  " + names + std::string(width + 2 - names.size(), ' ') + description + "\n";
  return text;
}

std::string Command::take(const std::vector<std::string>& after_dashes) {
  std::vector<std::string> extra = app_.remaining();
  // Without operands the words after "--" count as extras, so the first of them is refused below.
  if (operands_ != nullptr)
    operands_->insert(operands_->end(), after_dashes.begin(), after_dashes.end());
  else
    extra.insert(extra.end(), after_dashes.begin(), after_dashes.end());
  for (const CLI::Option* o : app_.get_options()) {
    if (o->get_positional() || o->get_type_size() == 0 || o->count() == 0) continue;
    // The library lets an option's value start with a dash, so "--offset --json" would store
    // "--json". Only names of declared options are refused: "-5" passes as a number and a lone "-"
    // as a word.
    for (const std::string& v : o->results())
      if (v.size() > 1 && v[0] == '-' && app_.get_option_no_throw(v) != nullptr)
        return o->get_name() + " needs a value";
  }
  if (!extra.empty()) {
    const std::string& word = extra.front();
    bool option = word.size() > 1 && word[0] == '-';
    return (option ? "unknown option " + Shown(word) : Shown(word) + " is not an option") +
           " (" + name_ + " --help lists them)";
  }
  return "";
}

std::string ParseProblem(const CLI::ParseError& e) {
  std::string what = e.what();
  std::size_t colon = what.find(':');
  // The name ends at the first colon or space: "--offset: 1 required MM missing" gives "--offset",
  // while "json was given a disallowed flag override" gives "json", which Dashed turns into
  // "--json".
  std::string option = what.substr(0, std::min(colon, what.find(' ')));
  if (what.find(" required ") != std::string::npos && what.ends_with(" missing"))
    return Dashed(option) + " needs a value";
  if (what.find(": At Most ") != std::string::npos) return Dashed(option) + " is given twice";
  if (what.ends_with(" was given a disallowed flag override"))
    return Dashed(option) + " takes no value";
  // A message of no known pattern passes through unchanged.
  return what;
}

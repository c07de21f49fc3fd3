// The velmar command line: help, version, wrong command lines, and the
// statuses and messages of tests that cannot be reduced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/command_fixture.h"

namespace {

// The help is matched by fragments, so its wording may change around them, while the version
// output must equal the whole line, with nothing before or after it.
TEST(CommandLine, HelpListsTheSubcommandsAndVersionIsTheBuilds) {
  std::string dir = make_temp_dir();
  Ran help = RunVelmarIn(dir, "--help");
  EXPECT_EQ(help.status, 0);
  for (const char* word : {"velmar report FILE.vlm...", "velmar compare A.vlm", "--history NAME", "FILE.vlm",
                           "velmar --desktop"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word << " not in:\n" << help.out;
  Ran version = RunVelmarIn(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "velmar " VELMAR_VERSION "\n");
  for (const char* sub : {"report --help", "compare --help", "mask --help"}) {
    Ran r = RunVelmarIn(dir, sub);
    EXPECT_EQ(r.status, 0) << sub;
    // rfind with position 0 can match at the very start and nowhere else, so this asks whether the
    // text begins with the usage line.
    EXPECT_EQ(r.out.rfind("usage: velmar ", 0), 0u) << sub << ":\n" << r.out;
  }
}

// `args` is the command line as typed after the program's name, and `says` a fragment looked for
// anywhere in the message.
struct Wrong {
  const char* args;
  const char* says;
};

// Each wrong command line gets one line on the standard error stream and
// status 2, and writes nothing.
TEST(CommandLine, WrongCommandLinesSayWhatIsWrongInOneLine) {
  // The number cases sit at the edges of what is taken. 0.123456 is a good number but has 8
  // characters for a field of 6. 1e999 overflows a double and is refused in the same words as a
  // non-number. 1e-320 is above 0 yet below the smallest normal double, about 2.2e-308, and
  // -2e-308 is the same case with a sign. That one also shows that a value may begin with a dash,
  // while `--offset --json` counts as a missing value.
  const Wrong cases[] = {
      {"--colour", "unknown option --colour"},
      {"no-such-folder/", "no such file or folder: no-such-folder/"},
      {"reprot mirror8.vlm", "velmar: unknown subcommand reprot"},
      {"mirror8.vlm report", "the subcommand report comes first"},
      {"mirror8.res", "not a test file (NAME.vlm): mirror8.res"},
      {"mirror8.vlm other.vlm", "one folder or test file at most"},
      {"report", "no test file given"},
      {"report mirror8.vlm --offset", "--offset needs a value"},
      {"report mirror8.vlm --png p --offset 0.123456",
       "velmar report: --offset 0.123456 cannot be typed in its field of 6 characters"},
      {"report mirror8.vlm --offset 1e999", "velmar report: --offset needs a number, not '1e999'"},
      {"report mirror8.vlm --offset x", "velmar report: --offset needs a number, not 'x'"},
      {"report mirror8.vlm --offset 0x10", "velmar report: --offset needs a number, not '0x10'"},
      {"report mirror8.vlm --offset 1 --offset=2", "velmar report: --offset is given twice"},
      {"report mirror8.vlm --offset --json", "velmar report: --offset needs a value"},
      {"report mirror8.vlm --obstruction 81", "from 0 to 80"},
      {"report mirror8.vlm --noise -1", "--noise must be above 0 and at most 1 mm, not -1"},
      {"report mirror8.vlm --noise 5", "--noise must be above 0 and at most 1 mm, not 5"},
      {"report mirror8.vlm --noise 1e-320",
       "velmar report: --noise 1e-320 is too small a number to compute with (below 2.3e-308 in size)"},
      {"report mirror8.vlm --offset -2e-308", "--offset -2e-308 is too small a number to compute with"},
      {"mask --diameter 200 --roc 1600 --first-inner 1e-320",
       "velmar mask: --first-inner 1e-320 is too small a number to compute with"},
      {"mask --diameter 200 --roc 1600 --conic 0x10", "velmar mask: --conic needs a number, not '0x10'"},
      {"report mirror8.vlm --json=yes", "--json takes no value"},
      {"report mirror8.vlm --fast", "unknown option --fast"},
      {"compare mirror8.vlm", "two or more test files"},
      {"compare -o", "-o needs a value"},
      {"compare --history mirror8 mirror8.vlm", "--history takes one test name"},
      {"--desktop mirror8.vlm", "--desktop takes no folder or test file"},
  };
  for (const Wrong& w : cases) {
    SCOPED_TRACE(w.args);
    // A new folder for each case keeps what one run might write from changing the result of the
    // next.
    std::string dir = FolderWith({"mirror8"});
    // The report of mirror8.vlm would go into mirror8.res, so a run that starts reducing before it
    // has checked its options would replace these bytes. The file also makes the mirror8.res case
    // one of an existing file with the wrong ending, not of a missing one.
    WriteBytes(dir + "/mirror8.res", "kept\n");
    Ran r = RunVelmarIn(dir, w.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("velmar", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(w.says), std::string::npos) << r.err;
    // Together with the check of how the text begins, a single newline means that no usage text or
    // second message follows.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(ReadBytes(dir + "/mirror8.res"), "kept\n");
  }
}

// `reason` is the whole message after "velmar report: ", since it is compared exactly, unlike the
// fragments in Wrong.
struct Refused {
  const char* file;
  const char* reason;
};

// Status 1 says that the command line was good and some test failed, as against status 2 for a
// wrong command line.
TEST(CommandLine, TestsThatCannotBeReducedAreNamedAndTheOthersAreStillDone) {
  std::string dir = FolderWith({"mirror8", "effect10"});
  std::string good = ReadBytes(dir + "/mirror8.vlm");
  // The folder's name ends in .vlm and so passes the check of names; it is refused when it is to
  // be read.
  mkdir((dir + "/folder.vlm").c_str(), 0755);
  // 3, 1, 0 and 96.5 are numbers 1 to 4, which makes "eight" number 5, the one the message must
  // name.
  WriteBytes(dir + "/damaged.vlm", "3 1 0\n96.5 eight -1\n");
  std::string no_radius = good;
  // Both strings have 9 characters, so the sign changes and the layout of the file does not. If
  // the example no longer held this text, find would give npos and replace would throw.
  no_radius.replace(no_radius.find("96.500000"), 9, "-96.50000");
  WriteBytes(dir + "/noroc.vlm", no_radius);
  // The first two zones are swapped: 2.0 to 2.8 now comes before 1.0 to 1.6, so the radii fall
  // where they must rise. From the third zone on, the text is that of the good file.
  std::string bad_zones = "3 1 0\n96.500000 8.000000 -1.000000\n2.0 2.8 0.01\n1.0 1.6 0.02\n" +
                          good.substr(good.find("2.800000 4.000000"));
  WriteBytes(dir + "/order.vlm", bad_zones);

  const Refused refused[] = {
      {"missing.vlm", "missing.vlm: cannot be read: No such file or directory"},
      {"folder.vlm", "folder.vlm: cannot be read: not an ordinary file"},
      {"damaged.vlm", "damaged.vlm: damaged: number 5 (diameter) is not a number: eight"},
      {"noroc.vlm", "noroc.vlm: Error: The mirror radius of curvature is zero or negative"},
      {"order.vlm", "order.vlm: Error: The effective mask radii must be in increasing order"},
  };
  // The refused files come first, so the two good ones are reached only if the run goes on after
  // each failure.
  std::string args = "report --json";
  for (const Refused& r : refused) args += std::string(" ") + r.file;
  args += " mirror8.vlm effect10.vlm";
  Ran r = RunVelmarIn(dir, args);
  EXPECT_EQ(r.status, 1);
  // The messages must come in the order of the command line and be all there is on the error
  // stream, for the comparison is of the whole text.
  std::string expected;
  for (const Refused& x : refused) expected += std::string("velmar report: ") + x.reason + "\n";
  EXPECT_EQ(r.err, expected);
  for (const char* done : {"mirror8", "effect10"}) {
    EXPECT_GT(ReadBytes(dir + "/" + done + ".res").size(), 500u) << done;
    EXPECT_EQ(ReadBytes(dir + "/" + done + ".json").rfind("{\"file\":", 0), 0u) << done;
  }
  // A test that fails in reading or in reduction must not leave a report behind; stat gives a
  // value other than 0 when there is no such file.
  for (const char* not_done : {"damaged", "noroc", "order"}) {
    struct stat st;
    EXPECT_NE(stat((dir + "/" + not_done + ".res").c_str(), &st), 0) << not_done;
  }
  // A damaged file that merely ends early says where.
  WriteBytes(dir + "/short.vlm", good.substr(0, good.find("1 2\n")) + "1\n");
  // The text is cut before the first "1 2" that ends a line and a lone 1 is put in its place. That
  // 1 is counted among the 52 numbers read.
  Ran shortened = RunVelmarIn(dir, "report short.vlm");
  EXPECT_EQ(shortened.status, 1);
  EXPECT_EQ(shortened.err, "velmar report: short.vlm: damaged: it ends after 52 of its 98 numbers\n");
}

// -9999 is a number and fits the field of 6 characters, so it passes the checks of the command
// line. It fails when it is put together with the mirror of a test, hence status 1 and a message
// that names the file.
TEST(CommandLine, OffsetThatTheFieldRefusesIsNamed) {
  std::string dir = FolderWith({"mirror8", "effect10"});
  Ran r = RunVelmarIn(dir, "report mirror8.vlm effect10.vlm --offset -9999");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("mirror8.vlm: the offset makes the reference radius zero or negative"),
            std::string::npos) << r.err;
}

// Output that cannot be written is a failure, whatever printed it.
TEST(CommandLine, AStandardOutputThatCannotBeWrittenIsAFailure) {
  // /dev/full is a Linux device that opens for writing and then fails each write with "No space
  // left on device".
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const char* const commands[] = {
      "--help", "--version", "report --help", "compare --help", "mask --help",
      "report four12.vlm --uncertainty", "compare mirror8.vlm mirror8.vlm",
      "mask --diameter 200 --roc 1600", "report mirror8.vlm", "report mirror8.vlm --json --csv",
      "compare --history mirror8", "mask --diameter 200 --roc 1600 --test new -o new.svg",
      "simulate --help", "simulate mirror8.vlm --series series"};
  for (const char* args : commands) {
    SCOPED_TRACE(args);
    std::string dir = FolderWith({"mirror8", "four12"});
    // The redirection takes the standard output alone, so the message on the error stream still
    // reaches r.err.
    Ran r = RunVelmarIn(dir, std::string(args) + " >/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(": cannot write to the standard output: No space left on device\n"),
              std::string::npos) << r.err;
  }
  // Nothing to write, nothing lost.
  std::string dir = FolderWith({"mirror8"});
  // The same device with nothing printed gives status 0, which shows that the failures above come
  // from the writes.
  Ran quiet = RunVelmarIn(dir, "report mirror8.vlm --quiet >/dev/full");
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
}

// The words of the options that `velmar SUB --help` lists: "--offset", "-o".
std::vector<std::string> HelpOptions(const std::string& help) {
  std::vector<std::string> options;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    // An option's line has exactly two spaces before its dash; deeper indented text and the usage
    // line are passed over.
    if (line.rfind("  -", 0) != 0) continue;
    std::istringstream words(line);
    // Words are taken up to the first without a dash, so a line "  -o, --out FILE" would give "-o"
    // and "--out" and stop at FILE. Options mentioned later in the description are not collected.
    for (std::string w; words >> w && w[0] == '-';) {
      if (w.back() == ',') w.pop_back();
      options.push_back(w);
    }
  }
  return options;
}

// The README and the man page name every option the program takes, and
// the same exit statuses.
TEST(CommandLine, ReadmeAndManPageNameEveryOptionOfTheProgram) {
  std::string readme = ReadBytes(VELMAR_SOURCE_DIR "/README.md");
  std::string man = ReadBytes(VELMAR_SOURCE_DIR "/docs/velmar.1.in");
  // roff source writes a plain dash as \-, so --offset is looked for as \-\-offset.
  auto in_man = [&](std::string option) {
    std::string roff;
    for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    return man.find(roff) != std::string::npos;
  };
  std::string dir = make_temp_dir();
  for (const char* sub : {"report", "compare", "mask", "simulate"}) {
    Ran r = RunVelmarIn(dir, std::string(sub) + " --help");
    std::vector<std::string> options = HelpOptions(r.out);
    // Without a least number, a change in the layout of the help would leave the list empty and
    // the loop below would pass with nothing checked.
    EXPECT_GE(options.size(), 3u) << r.out;
    for (const std::string& o : options) {
      if (o == "-h" || o == "--help") continue;
      // The opening backtick is part of the search and a closing one is not, so an option followed
      // by its value inside the same code marks is found too.
      EXPECT_NE(readme.find("`" + o), std::string::npos) << sub << " " << o << " not in the README";
      EXPECT_TRUE(in_man(o)) << sub << " " << o << " not in the man page";
    }
  }
  // velmar-replay's, from its usage line.
  std::FILE* p = popen("'" VELMAR_BINARY_DIR "/velmar-replay' 2>&1", "r");
  char usage[256] = "";
  // One line of at most 255 characters is read, so the options must stand on the first line of the
  // usage.
  ASSERT_NE(std::fgets(usage, sizeof usage, p), nullptr);
  pclose(p);
  std::istringstream words(usage);
  int replay_options = 0;
  for (std::string w; words >> w;) {
    if (w.rfind("[--", 0) != 0) continue;
    // The bracket in front is dropped. In "[--abc]" the ] is at 6, so 5 characters from 1 give
    // "--abc". When a value follows as a word of its own there is no ] here, and npos - 1 makes
    // substr run to the end of the word.
    std::string o = w.substr(1, w.find_first_of(" ]") - 1);
    replay_options++;
    EXPECT_NE(readme.find("[" + o), std::string::npos) << "velmar-replay " << o << " not in the README";
    EXPECT_TRUE(in_man(o)) << "velmar-replay " << o << " not in the man page";
  }
  // The exact count keeps the loop from passing on a usage line it could not take apart; a new
  // option of velmar-replay needs a new number here.
  EXPECT_EQ(replay_options, 2) << usage;
  Ran help = RunVelmarIn(dir, "--help");
  for (const char* status : {"0 done", "1 some test or file could not be done", "2 a wrong command line"})
    EXPECT_NE(help.out.find(status), std::string::npos) << status << " not in:\n" << help.out;
}

// The command line needs nothing of the window: alone, without the window
// program, it reduces a test, and asked for a window it says it has none.
TEST(CommandLine, TheCommandLineRunsWithoutTheWindowProgram) {
  std::string dir = FolderWith({"mirror8"});
  // The copy is alone with the test in a new folder, so no other program of the build lies beside
  // it.
  std::filesystem::copy_file(VELMAR_BINARY_DIR "/velmar", dir + "/velmar");
  auto run = [&](const std::string& args) {
    Ran r;
    // ./velmar makes sure that the copy is what runs. Both streams go into r.out, and the empty
    // standard input keeps the program from waiting for keys.
    std::string cmd = "cd '" + dir + "' && ./velmar " + args + " 2>&1 </dev/null";
    std::FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    int rc = pclose(p);
    // pclose gives a wait status, not an exit status; -1 stands for a shell that did not exit
    // normally.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return r;
  };
  Ran report = run("report mirror8.vlm");
  EXPECT_EQ(report.status, 0) << report.out;
  EXPECT_GT(ReadBytes(dir + "/mirror8.res").size(), 500u);
  Ran window = run("mirror8.vlm");
  EXPECT_EQ(window.status, 1);
  // The match ends at the opening bracket, which leaves the reason inside it free.
  EXPECT_EQ(window.out.rfind("velmar: cannot start the window (", 0), 0u) << window.out;
}

}  // namespace

// The subcommands of the velmar command line, each in app/NAME_command.cpp.
//
// A subcommand declares its usage, options and operands on the Command it
// is given (each value kept as the text typed) and returns what runs once
// the command line has parsed, which gives the exit status.  To add one:
// write app/NAME_command.cpp with `SubcommandRun NAME_command(Command&)`,
// declare it here, and add its row to the table in app/command_line.cpp;
// its --help, its place in `velmar --help` and the messages of a wrong
// command line then come with it.  Document each option in the README and
// in docs/velmar.1.in (a test holds them to the program's --help).
#pragma once

#include "app/command.h"

// velmar report FILE.vlm... [options]: reports and exports of each test.
SubcommandRun report_command(Command& command);

// velmar compare A.vlm B.vlm ... | --history NAME [-o FILE.png]
SubcommandRun compare_command(Command& command);

// velmar mask --diameter D --roc R [options]: the Couder mask of a new
// mirror, its table of zones and perfect readings, its drawing at true size
// and the new test.
SubcommandRun mask_command(Command& command);

// velmar simulate FILE.vlm [options] -o OUT.png | --series DIR: the views of
// the knife-edge and Ronchi tests of the test's mirror.
SubcommandRun simulate_command(Command& command);

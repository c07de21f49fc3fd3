// The subcommands of the velmar command line.
#pragma once

// velmar report FILE.vlm... [options]: reports and exports of each test.
int report_command(int argc, char** argv);

// velmar compare A.vlm B.vlm ... | --history NAME [-o FILE.png]
int compare_command(int argc, char** argv);

// velmar mask --diameter D --roc R [options]: the Couder mask of a new
// mirror, its table of zones and perfect readings, its drawing at true size
// and the new test.
int mask_command(int argc, char** argv);

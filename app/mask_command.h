// velmar mask: designs the Couder mask of a new mirror, prints its table,
// draws it for printing at true size and writes the new test.
#pragma once

// argv[0] is "mask", the options follow.  Exit status 0 when done, 1 when a
// file was refused or could not be written, 2 for bad input.
int mask_command(int argc, char** argv);

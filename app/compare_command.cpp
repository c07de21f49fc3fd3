#include "app/subcommands.h"
int compare_command(int, char**) { return 2; }

// The folder of the data installed with the program.
#pragma once

#include <string>

// The data folder beside the bin/ folder that the running program lies in
// (PREFIX/share/velmar for PREFIX/bin/velmar), or empty when there is none,
// as for a program run from its build folder.
std::string installed_data_dir();

// The Bessel kernel table of the diffraction metrics.
#pragma once

#include "core/record.h"

// Reads Bessel[0..1000] from bessel.dat in the current directory, else from
// the one installed with the program; when neither holds the whole table
// (missing, unreadable or short), computes the same table.
void LoadBessel(TestRecord& t);

// The same with the file `path` in place of the current directory's.
void LoadBesselFile(TestRecord& t, const char* path);

// Fills Bessel[0..1000] with pi*J0(2*pi*n/100), the content of bessel.dat.
void ComputeBessel(TestRecord& t);

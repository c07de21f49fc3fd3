// The Bessel kernel table of the diffraction metrics.
#pragma once

#include "core/record.h"

// Reads Bessel[0..1000] from bessel.dat in the current directory when it is
// a regular file holding the table; when it is missing, unreadable, short,
// or off the computed table beyond rounding, the computed table is used.
void LoadBessel(TestRecord& t);

// Fills Bessel[0..1000] with pi*J0(2*pi*n/100), the content of bessel.dat.
void ComputeBessel(TestRecord& t);

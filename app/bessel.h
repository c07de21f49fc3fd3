// The Bessel kernel table of the diffraction metrics.
#pragma once

#include "core/record.h"

// Reads Bessel[0..1000] from bessel.dat in the current directory, else from
// the one installed with the program, when it is a regular file holding the
// table the program computes (to its rounding); otherwise, when neither
// does (missing, unreadable, short, damaged), the computed table is used.
void LoadBessel(Reduction& r);

// The same with the file `path` in place of the current directory's.
void LoadBesselFile(Reduction& r, const char* path);

// Fills Bessel[0..1000] with pi*J0(2*pi*n/100), the content of bessel.dat,
// J0 from the C library's j0: within 2e-14 of std::cyl_bessel_j, at a
// seventh of its cost, and the same in the web edition.
void ComputeBessel(Reduction& r);

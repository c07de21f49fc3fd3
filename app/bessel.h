// The Bessel kernel table of the diffraction metrics.
#pragma once

#include "core/record.h"

// Reads Bessel[0..1000] from bessel.dat in the current directory; when the
// file is missing, unreadable or short, computes the same table.
void LoadBessel(TestRecord& t);

// The same from the file `path`.
void LoadBesselFile(TestRecord& t, const char* path);

// Fills Bessel[0..1000] with pi*J0(2*pi*n/100), the content of bessel.dat.
void ComputeBessel(TestRecord& t);

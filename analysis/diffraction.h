// Diffraction metrics: the star image's intensity profile, Strehl and EER.
#pragma once

#include "core/record.h"

// Points 0..Ncob of the profile lie under an obstruction of cob per cent
// of the diameter.  cob is 0..80 from every caller; anything else is held
// to that range.
int CoveredPoints(double cob);

// The ideal and the actual intensity profile of the surface error dz at the
// angles k*dalfa, k = 0..K (K at most 100), for a mirror of diameter D (mm)
// with a central obstruction of cob per cent: alfa, Inten and Inten1 hold
// at least K + 1.
void Calc_intensity(const Reduction& r, double D, double cob, int K,
                    double* alfa, double* Inten, double* Inten1);

// Strehl ratio and encircled energy ratio of the surface error dz.
void StrehlEER(Reduction& r, double D, double cob);

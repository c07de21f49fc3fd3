// Diffraction metrics: the star image's intensity profile, Strehl and EER.
#pragma once

#include "app/record.h"

// The ideal and the actual intensity profile at the angles k*dalfa,
// k = 0..K (K at most 100): alfa, Inten and Inten1 hold at least K + 1.
void Calc_intensity(const TestRecord& t, double D, double cob, int K,
                    double* alfa, double* Inten, double* Inten1);

void StrehlEER(TestRecord& t, double D, double cob);

#include "analysis/diffraction.h"

#include <cmath>

int CoveredPoints(double cob) {
  if (!(cob > 0)) return 0;
  if (!(cob < 80)) return 80;
  return static_cast<int>(cob);
}

namespace {

// The kernel index, truncated toward zero, held inside the table.
int KernelIndex(double u) {
  if (!(u > 0)) return 0;
  if (!(u < 1000)) return 1000;
  return static_cast<int>(u);
}

}  // namespace

// The far-field amplitude is the zero-order Hankel transform of the pupil,
// sampled at the profile radii (each a ring of weight Xpoint) with the kernel
// read from the table.  The phase factors do not depend on the angle, so they
// are formed once per point; the sums run in the same order as ever.
void Calc_intensity(const Reduction& r, double D, double cob, int K,
                    double* alfa, double* Inten, double* Inten1) {
  int Ncob = CoveredPoints(cob);
  double ll = 2 * pi / lambda;  // wave number, per mm
  double alfa_max = 10 * lambda / D;
  double dalfa = alfa_max / Npoint;

  double cx[Npoint + 1], sx[Npoint + 1];
  double area = 0, area1 = 0;
  for (int i = 0; i <= Npoint; i++) {
    double phi = 2 * ll * r.dz[i];  // reflection doubles the surface error
    cx[i] = std::cos(phi) * r.Xpoint[i];
    sx[i] = std::sin(phi) * r.Xpoint[i];
    area += r.Xpoint[i];
    if (i > Ncob) area1 += r.Xpoint[i];
  }

  for (int k = 0; k <= K; k++) {
    alfa[k] = k * dalfa;
    double alfa1 = alfa[k] / lambda;
    double scale = 100 * alfa1;
    double Ar = 0, Ar1 = 0, Ai1 = 0;
    for (int i = 0; i <= Npoint; i++) {
      double c = r.Bessel[KernelIndex(r.Xpoint[i] * scale)];
      Ar += r.Xpoint[i] * c;
      if (i > Ncob) {
        Ar1 += cx[i] * c;
        Ai1 += sx[i] * c;
      }
    }
    Ar = Ar / (pi * area);
    Ar1 = Ar1 / (pi * area1);
    Ai1 = Ai1 / (pi * area1);
    Inten[k] = Ar * Ar;
    Inten1[k] = Ar1 * Ar1 + Ai1 * Ai1;
  }
}

void StrehlEER(Reduction& r, double D, double cob) {
  double alfa[105], Inten[105], Inten1[105];
  Calc_intensity(r, D, cob, 10, alfa, Inten, Inten1);
  double intI = 0, intI1 = 0;
  for (int k = 0; k <= 10; k++) {  // weight k: the circumference of the ring at alfa[k]
    intI += k * Inten[k];
    intI1 += k * Inten1[k];
  }
  r.EER = intI1 / intI;
  r.Strehl = Inten1[0] / Inten[0];
}

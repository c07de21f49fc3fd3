// The conic of revolution: height and slope.
#pragma once

double conic(double x, double b, double R);
double Dconic(double x, double b, double R);

// Where the normal of the conic at x meets the axis, from the centre of
// curvature R, positive away from the vertex: -b z(x), since the slope is
// x / (R - (1 + b) z).  NaN beyond the conic's extent.
double NormalAberration(double x, double b, double R);

// The conic's height at x as a series in the radius of curvature about R:
// height(R + t) = c[0] + c[1] t + c[2] t^2 + c[3] t^3 + c[4] t^4 + O(t^5 x^2 / R^6).
// c[0] is conic(x, b, R); false, with c unset, beyond the conic's extent.
bool ConicSeriesInRadius(double x, double b, double R, double c[5]);

// The conic of revolution: height and slope.
#pragma once

double conic(double x, double b, double R);
double Dconic(double x, double b, double R);

// Where the normal of the conic at x meets the axis, from the centre of
// curvature R, positive away from the vertex: -b z(x), since the slope is
// x / (R - (1 + b) z).  NaN beyond the conic's extent.
double NormalAberration(double x, double b, double R);

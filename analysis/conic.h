// The conic of revolution: height and slope.
#pragma once

double conic(double x, double b, double R);
double Dconic(double x, double b, double R);

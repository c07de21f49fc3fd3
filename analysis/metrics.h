// Error metrics against the desired conic, and the best-focus search.
#pragma once

#include "app/record.h"

double Calc_WRMS(TestRecord& t, double R0);
double Volume(TestRecord& t, double R0);
double MinError1(TestRecord& t, double R);

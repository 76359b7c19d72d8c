// Small numeric helpers shared by every subsystem.
#pragma once
#include "common/limits.h"

namespace orv {

// 10*log10(x) and 20*log10(x); the floor double(-999.99f) when x < 1e-20
// (zero and negative arguments included).
double db10(double x);
double db20(double x);

// Angle of the point (x, y) in radians, -pi..pi; 0 when both are exactly 0.
double atgn2(double y, double x);

// Phase of z in degrees, -180..180; 0 for z = 0.
double cang(cplx z);

// Segment number of the ipos-th wire segment (in segment order) bearing tag
// jtag; with jtag 0, ipos is the segment number itself. Stops the run with
// its report message when ipos < 1, when no segment has the tag (or too few
// do), and when an absolute number lies outside 1..nseg.
int isegno(int jtag, int ipos);

}  // namespace orv

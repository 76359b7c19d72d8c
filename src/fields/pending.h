// Routines that the field code calls and that other parts of the system
// provide but that are not on the main line yet. Each has a weak do-nothing
// definition in pending.cpp so that everything links; the real definition
// replaces it, and its entry here is then deleted.
#pragma once
#include "common/limits.h"

namespace orv {

// Numeric helpers.
double db10(double x);                    // 10*log10(x), -999.99 below 1e-20
double db20(double x);                    // 20*log10(x), -999.99 below 1e-20
double atgn2(double y, double x);         // atan2, 0 at the origin
double cang(cplx z);                      // phase of z in degrees

// Field at finite range over ground (RP mode 1): horizontal distance rho,
// azimuth phi (radians), height zh (wavelengths); theta, phi and radial
// components out. Until it is built, rdpat refuses mode 1 itself.
void gfld(double rho, double phi, double zh, cplx& eth, cplx& eph, cplx& erd,
          cplx zsg, int kgnd);

}  // namespace orv

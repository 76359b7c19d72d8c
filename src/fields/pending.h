// Routines that the field code calls and that other parts of the system
// provide but that are not on the main line yet. Each has a weak do-nothing
// definition in pending.cpp so that everything links; the real definition
// replaces it, and its entry here is then deleted.
#pragma once
#include "common/limits.h"

namespace orv {

// Field at finite range over ground (RP mode 1): horizontal distance rho,
// azimuth phi (radians), height zh (wavelengths); theta, phi and radial
// components out. Until it is built, rdpat refuses mode 1 with a report line
// and a stop (pattern.cpp, finite_range_available: set it true when gfld
// lands, with this entry deleted).
void gfld(double rho, double phi, double zh, cplx& eth, cplx& eph, cplx& erd,
          cplx zsg, int kgnd);

}  // namespace orv

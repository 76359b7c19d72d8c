// The excitation vector: the right-hand side of the matrix equation for the
// excitation of the current EX card.
#pragma once
#include "common/limits.h"

namespace orv {

// Fills ecur[1..nseg+2*npat] (natural order: segments, then two entries per
// patch) for excitation type ityp:
//   ityp <= 0 or 5  voltage sources of vsorc (applied-field assigned, then
//                   each slope-discontinuity source added through qdsrc);
//   1, 2, 3         plane wave arriving from (exv1 = theta, exv2 = phi),
//                   electric vector at exv3 = eta from theta-hat towards
//                   phi-hat (radians), linear / right / left elliptic with
//                   axial ratio exv6; reflected wave over ground;
//   other (4)       elementary current source at (exv1, exv2, exv3)
//                   wavelengths, elevation exv4, azimuth exv5 (radians),
//                   moment exv6 (per wavelength squared), no ground image.
// Always resets the slope-source record vsorc.nqcor to 0 first.
void etmns(double exv1, double exv2, double exv3, double exv4, double exv5,
           double exv6, int ityp, cplx* ecur);

}  // namespace orv

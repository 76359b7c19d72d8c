// Electric field of the solved currents at a finite distance over ground
// (RP mode 1): space wave plus Norton surface wave.
#pragma once
#include "common/limits.h"

namespace orv {

// Field at the point of horizontal distance rho from the origin, azimuth phi
// (radians) and height zh (wavelengths): eth, eph, erd its theta, phi and
// radial components. kgnd is 1 over free space, 2 over ground; zsg the
// normalised surface impedance of the ground. Over free space, over a ground
// of |zsg| > 0.5 or beyond 100000 wavelengths: the far field times
// exp(-j 2 pi R)/R, erd = 0. Otherwise the direct, image and surface waves
// of every segment's current by the ground wave (patches take no part).
// A point at the origin, or at a segment centre or its image, has no
// defined field: a report line and a stop.
void gfld(double rho, double phi, double zh, cplx& eth, cplx& eph, cplx& erd, cplx zsg,
          int kgnd);

}  // namespace orv

// Shared by the segment E and H fields for the image pass over a finite
// ground (reflection-coefficient approximation). Private to this folder.
#pragma once

#include <cmath>

#include "common/limits.h"

namespace orv {

// Normalised surface impedance seen by the image of the source in dataj at
// the observation point (xi, yi, zi): gnd.zsurf, or with a radial screen
// (gnd.nscrw != 0) whose length covers the specular point, the screen's
// impedance in parallel with it.
cplx ground_zratx(double xi, double yi, double zi);

// The plane of incidence of the image path whose offset from the image is
// (xij, yij, zij), of length r: (px, py) the unit horizontal normal to the
// plane, cth the cosine of the angle of incidence and zrsin
// sqrt(1 - zratx^2 sin^2), for the surface impedance ratio zratx. Straight
// above the image (horizontal offset up to 1e-6) the normal is 0 and the
// incidence normal.
struct IncidencePlane {
  double px, py, cth;
  cplx zrsin;
};
inline IncidencePlane incidence_plane(double xij, double yij, double zij, double r, cplx zratx) {
  const double xymag = std::sqrt(xij * xij + yij * yij);
  if (!(xymag > 1.0e-6)) return {0.0, 0.0, 1.0, cplx(1.0)};
  const double cth = zij / r;
  return {-yij / xymag, xij / xymag, cth, std::sqrt(1.0 - zratx * zratx * (1.0 - cth * cth))};
}

}  // namespace orv

// Shared by the segment E and H fields for the image pass over a finite
// ground (reflection-coefficient approximation). Private to this folder.
#pragma once

#include "common/limits.h"

namespace orv {

// Normalised surface impedance seen by the image of the source in dataj at
// the observation point (xi, yi, zi): gnd.zsurf, or with a radial screen
// (gnd.nscrw != 0) whose length covers the specular point, the screen's
// impedance in parallel with it.
cplx ground_zratx(double xi, double yi, double zi);

}  // namespace orv

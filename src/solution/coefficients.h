// Current coefficients from a solution vector.
#pragma once
#include "common/limits.h"

namespace orv {

// Converts a solved vector in place: entries 1..nseg (basis amplitudes)
// become segment-centre currents A + C, and the two tangential amplitudes of
// patch p (nseg+2p-1, nseg+2p) become the x, y, z components at nseg+3p-2 ..
// nseg+3p, so curx needs nseg+3*npat entries. Fills crnt's A, B, C of every
// segment: the sum of all basis functions weighted by their amplitudes, plus,
// when with_sources is set, the known currents of the slope-discontinuity
// sources recorded for the present excitation. The unit solutions of the
// port build and of the asymmetry report pass with_sources = false: the
// known currents belong to the excitation, not to a structure response.
void cabc(cplx* curx, bool with_sources = true);

}  // namespace orv

// Far-zone electric field of the solved currents in one direction.
//
// Results carry the distance in wavelengths and no spherical-wave phase:
// the field at range r (wavelengths) is (eth, eph) * exp(-j*2*pi*r) / r.
// Lengths and positions are read from the shared blocks in wavelengths.
#pragma once
#include "common/limits.h"

namespace orv {

// Far field of all segments and patches in the direction (thet, phi)
// (radians: polar angle from +z, azimuth from +x), over free space or the
// ground described by gnd (perfect, reflection-coefficient, radial screen,
// linear or circular cliff: gnd.ifarp 0..6). Writes eth, eph only.
void ffld(double thet, double phi, cplx& eth, cplx& eph);

// Cartesian far field of the patches alone along the unit vector
// (rox, roy, rrz); cpat[1..3*npat] holds the x, y, z surface-current
// components of each patch (ffld passes &crnt.curvec[nseg]).
void fflds(double rox, double roy, double rrz, const cplx* cpat,
           cplx& gx, cplx& gy, cplx& gz);

// Radiation amplitude T exp(j psi) of segment i along the unit vector
// (ux, uy, uz): T = a A - j b B + c C from the segment's current
// coefficients, psi = 2 pi u.r_i; its field is this times the segment's
// direction and the factor -j 29.97922085.
cplx segment_amplitude(int i, double ux, double uy, double uz);

}  // namespace orv

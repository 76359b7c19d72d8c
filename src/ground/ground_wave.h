// Norton ground wave of an elementary current element over a finite ground:
// the direct wave, the image wave weighted by the plane-wave reflection
// coefficients, and the surface wave through Norton's attenuation function.
#pragma once
#include "common/limits.h"

namespace orv {

// Field of a unit current element over the ground described by gwav (all
// lengths in wavelengths): ugw = u = 1/sqrt(complex relative permittivity),
// ugw2 = u^2; cdir, rdir, zdir the phase factor, length and z difference of
// the direct path (cdir = 0 switches that path off); cimg, rimg, zimg those
// of the image path (z sum of the two heights). Results: erv, ezv the radial
// and vertical field of a vertical element; erh, ezh, eph the radial,
// vertical and azimuthal field of a horizontal one. Reads gwav only.
void gwave(cplx& erv, cplx& ezv, cplx& erh, cplx& ezh, cplx& eph);

// Norton's attenuation function F(p) = 1 - sqrt(pi) z exp(z^2) erfc(z),
// z = j sqrt(p) (principal root): a power series for |z| <= 3 (terms until
// the last is below 1e-6 of the sum in magnitude, at most 100), otherwise a
// six-term asymptotic series, with the reflection term for Re z < 0.
cplx fbar(cplx p);

}  // namespace orv

// Ground correction of a segment source's field over the Sommerfeld ground:
// the field of a current element from the interpolation grids (near pairs)
// or from the Norton ground wave less the image field (distant pairs), and
// its integral along the source segment.
#pragma once
#include "common/limits.h"

namespace orv {

// Ground-correction field at incom's observation point (xobs, yobs, zobs)
// of the source segment in dataj, in e[1..9] in the slot order of dataj
// (x, y, z of the constant, sine and cosine current terms).
//  incom.igmode = 1: the current element at distance t (wavelengths) from
//    the segment centre along the segment, from the grids; the sine and
//    cosine terms are the constant term times sin(2 pi t), cos(2 pi t).
//  incom.igmode = 2: the whole segment as one element at t (the caller
//    passes t = 0), from the ground wave less the image field; the sine
//    terms are zero. Writes the path members of gwav.
void sflds(double t, cplx* e);

// Integral of sflds over t in [a, b] into sum[1..9], by adaptive Romberg
// integration: a step is accepted when the norm of the first three
// components agrees between two levels within 1e-4 relative to
// max(norm, dmin); the step halves down to (b - a)/65536, where a report
// line says the step size was limited and the step is accepted anyway.
// b < a writes an error line and stops the run; b = a gives 0.
void rom2(double a, double b, cplx* sum, double dmin);

}  // namespace orv

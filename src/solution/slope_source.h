// The current-slope-discontinuity source (EX type 5) at end one of a segment.
//
// The source is a known current: the basis function of the source segment
// with end one free (no end cap), scaled so that the jump in the current's
// slope at end one matches the source voltage. qdsrc takes its field out of
// the excitation vector; cabc adds the same current back to the solution.
// Both get the current from slope_source_current, so the two agree exactly.
#pragma once
#include "common/limits.h"

namespace orv {

// Leaves in segj the basis function of segment is with end one free
// (iend1(is) cleared for the call of tbf with capflag 0, then restored) and
// returns its amplitude for source voltage vs:
//   curd = vs*(-j/60) / (wlam*(B*cos(k*sh) + C*sin(k*sh))*(ln(2*sh/a) - 1)),
// B, C the coefficients of the list's last entry (segment is itself), sh the
// half length and a the radius of segment is, k = 2*pi.
cplx slope_source_current(int is, cplx vs);

// Applies one source of voltage vs at end one of segment is: subtracts the
// known current's field at every segment and patch from ecur, adds its drop
// across the loads, and appends (is, vs) to the record vsorc.iqcor/vqcor.
void qdsrc(int is, cplx vs, cplx* ecur);

}  // namespace orv

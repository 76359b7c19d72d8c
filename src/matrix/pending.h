// Routines this folder calls that are not built yet (weak stubs in
// pending.cpp until their own headers land).
#pragma once

#include <cstdint>

#include "common/limits.h"

namespace orv {

// Sommerfeld ground correction at incom's observation point of the current
// element at t (wavelengths from the source centre) of the source in dataj:
// e[1..9] the nine field components in slot order.
void sflds(double t, cplx* e);

// Integral over t in [a, b] of the nine components sflds gives, into
// sum[1..9]; dmin is the floor of the convergence test.
void rom2(double a, double b, cplx* sum, double dmin);

// Block files of the out-of-core cases. blckot writes elements
// (ix1+1)/2 .. (ix2+1)/2 of cm (ix1, ix2 count real words) as one record to
// scratch file nunit; nblks and neof are not used. scratch_rewind
// positions a scratch file at its start.
void blckot(cplx* cm, int nunit, std::int64_t ix1, std::int64_t ix2, int nblks, int neof);
void scratch_rewind(int nunit);

}  // namespace orv

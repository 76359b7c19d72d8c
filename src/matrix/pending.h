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


}  // namespace orv

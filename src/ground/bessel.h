// Bessel function J0 and Hankel function of the first kind H0 = J0 + jY0 of
// a complex argument, with their derivatives, for the Sommerfeld integrands.
//
// Both use the power series with a tabulated number of terms for small |z|
// (|z|^2 up to 36 for bessel, 16 for hankel), the asymptotic expansion
// beyond a narrow band above that, and inside the band a cosine blend of the
// two. The coefficient and term-count tables are built on the first call.
#pragma once
#include "common/limits.h"

namespace orv {

// J0(z) and J0'(z) = -J1(z).
void bessel(cplx z, cplx& j0, cplx& j0p);

// H0(z) = J0(z) + j Y0(z) and H0'(z) = J0'(z) + j Y0'(z), z != 0. At z = 0
// writes "ERROR - HANKEL NOT VALID FOR Z=0." to standard output and ends
// the process (status 0).
void hankel(cplx z, cplx& h0, cplx& h0p);

// The number of series terms used when |z|^2 lies in [iz - 1, iz) (iz =
// 1..101): the first k at which t_k = (iz/4)^k/(k!)^2 falls below 1e-6
// (bessel), or at which t_k * 2(H_k - gamma), H_k the k-th harmonic number,
// does (hankel); 24 when none does. Kept only for the tests, which check the
// tables against counts computed independently.
int bessel_terms(int iz);
int hankel_terms(int iz);

}  // namespace orv

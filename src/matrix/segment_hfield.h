// Magnetic field of one wire segment (the source element in dataj, under the
// contract of segment_efield.h) at one observation point, for the constant,
// sine and cosine current terms, with the image over perfect or finite
// ground.
#pragma once

#include "common/limits.h"

namespace orv {

// Parameters handed from hfk to its integrand gh.
struct Tmh {
  double zokh;    // k times the observation point's axial coordinate
  double rhok2h;  // (k rho)^2
};
extern Tmh tmh;

// Field at (xi, yi, zi), taken at sqrt(rho^2 + ai^2) from the source axis.
// Results in the nine dataj slots fkx..fcz.
void hsfld(double xi, double yi, double zi, double ai);

// Azimuthal field in the segment frame of the three current terms of a
// segment of length s at radial distance rho and signed axial coordinate
// zpx: hpk constant, hps sine (odd in zpx), hpc cosine.
void hsflx(double s, double rho, double zpx, cplx& hpk, cplx& hps, cplx& hpc);

// (k rho / 2) times the integral of gh over [el1, el2] (units of k times
// length): the constant-term field. rhk = k rho, zpk = k times the axial
// coordinate of the observation point.
void hfk(double el1, double el2, double rhk, double zpk, double& sgr, double& sgi);

// Integrand (1 + j r) exp(-j r) / r^3, r^2 = rhok2h + (zeta - zokh)^2.
void gh(double zeta, double& hr, double& hi);

}  // namespace orv

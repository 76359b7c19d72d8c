// The Sommerfeld integrals of one grid point: the four ground-field
// components of a vertical and a horizontal current element, each a
// combination of six integrals along a contour in the complex plane of the
// radial wavenumber lambda. Private to ground/: the grid generator sets up
// evlcom and calls evlua.
#pragma once
#include "common/limits.h"

namespace orv {

// Wavenumbers of the ground and the grid point being integrated. Written by
// pildu (zsum and rhopt per grid point, the rest once per ground) and by
// evlua (ihank); read by evlua and saoa.
struct Evlcom {
  cplx krat;     // k0^2 / (kg^2 + k0^2)
  cplx cg1;      // (kg^2 - k0^2)/2       } large-lambda expansion of
  cplx cg2;      // (kg^4 - k0^4)/8       } gamma2 - gamma1, in powers
  cplx cg3;      // (kg^6 - k0^6)/16      } of 1/lambda^2
  cplx kg;       // wavenumber in the ground, principal sqrt(kg2)
  cplx kg2;      // kg^2 = k0^2 conj(epsilon)
  double k0;     // free-space wavenumber, 2 pi as a float (6.2831854820251465)
  double k02;    // k0^2
  double kgmag;  // 100 |kg|
  double kgmag2; // 100 |kg|^2
  double kgre;   // Re kg
  double zsum;   // z: height sum of the grid point, wavelengths (0 or >= 1e-7)
  double rhopt;  // rho: horizontal distance, wavelengths (1e-8 when below 1e-7)
  int ihank;     // 1 while the Hankel form is integrated, 0 the Bessel form
};
extern Evlcom evlcom;

// The straight piece of the contour being integrated: lambda(t) = cpa +
// (cpb - cpa) t, t from 0 to 1.
struct Cntour {
  cplx cpa;  // start (t = 0)
  cplx cpb;  // end (t = 1)
};
extern Cntour cntour;

// The four components at (rhopt, zsum) of evlcom: erv, ezv the radial and
// vertical field of a vertical element, erh, eph the radial and azimuthal
// field of a horizontal one (before the grid's scaling). Chooses the form
// (Bessel when z >= 2 rho, else Hankel), sets ihank, overwrites cntour.
void evlua(cplx& erv, cplx& ezv, cplx& erh, cplx& eph);

// result = base + the integral of the n integrands of saoa from origin along
// the ray origin + s step, s from 0 to infinity, in steps of |step| summed
// pairwise and accelerated by the Shanks transform. With bendflag != 0 the
// ray turns, where its real part first reaches Re bendpoint, at bendpoint
// onto bendstep. origin is read before cntour changes. A ray that has not
// converged after 20 step pairs writes a warning to standard output and
// returns the best estimate.
void gshank(cplx origin, cplx step, cplx* result, int n, const cplx* base, int bendflag,
            cplx bendpoint, cplx bendstep);

// result = the integral of the n integrands of saoa over t in [0, 1] on the
// piece in cntour (the contour integral from cpa to cpb), by adaptive
// Romberg integration starting from, and never coarser than, ninit steps.
// A step still failing at 131072 steps is accepted, with one warning per
// call to standard output.
void rom1(int n, cplx* result, int ninit);

// The contour point and its derivative at parameter t of the piece in cntour.
void lambda(double t, cplx& xlam, cplx& dxlam);

// The six integrands at parameter t, dlambda/dt included: f[0..5] are the
// integrals numbered 1 to 6.
void saoa(double t, cplx* f);

}  // namespace orv

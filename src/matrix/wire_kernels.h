// Thin-wire electric kernels: the field near one straight segment of the
// constant, sine and cosine current terms, in the segment's own cylindrical
// frame (axial coordinate z from the centre along end 1 -> end 2, radial
// distance rho). Lengths in wavelengths, k = 2 pi passed by the caller.
//
// Outputs of a kernel, each for unit amplitude of its current term:
//   ezs, ers  axial and radial field of sin(k z')
//   ezc, erc  of cos(k z')
//   ezk, erk  of the constant current
// The sine and cosine fields are closed forms (differences of end terms);
// the constant term needs the integral of exp(-jR)/R along the segment,
// done adaptively by intx over the integrand gf.
#pragma once
#include <cmath>

#include "common/limits.h"

namespace orv {

// Parameters handed from a kernel to its integrand gf.
struct Tmi {
  double zok;    // k times the observation point's axial coordinate
  double rhok2;  // (k rho)^2 (reduced kernel); (k rh)^2, rh = max(rho, a) (extended)
  int ijx;       // 0: self term (1/R removed from the integrand); else not
};
extern Tmi tmi;

// Field constant of every kernel output: j * eta / (8 pi^2) written out.
constexpr double kernel_c = 4.771341189;

// End term of the reduced kernel at the signed axial distance zz to an end:
//   gz = exp(-j k r)/r,  gp = -(1 + j k r) gz / r^2,  r^2 = zz^2 + rh^2.
inline void gx(double zz, double rh, double xk, cplx& gz, cplx& gp) {
  const double r2 = zz * zz + rh * rh;
  const double r = std::sqrt(r2);
  const double rk = xk * r;
  gz = cplx(std::cos(rk), -std::sin(rk)) / r;
  gp = -cplx(1.0, rk) * gz / r2;
}

// End terms of the extended kernel, first order in b^2 (b = the smaller of
// rho and the wire radius, rh the larger; ira = 1 when rho < radius):
// gz axial end term, gzp its derivative term, gr radial end term, grp its
// derivative term, grk radial end term of the constant current, gzz axial
// correction of the constant current.
inline void gxx(double zz, double rh, double b, double b2, double xk, int ira,
                cplx& gz, cplx& gzp, cplx& gr, cplx& grp, cplx& grk, cplx& gzz) {
  const double r2 = zz * zz + rh * rh;
  const double r = std::sqrt(r2);
  const double r4 = r2 * r2;
  const double rk = xk * r;
  const double rk2 = rk * rk;
  const double rh2 = rh * rh;
  const double t1 = 0.25 * b2 * rh2 / r4;
  double t2 = 0.5 * b2 / r2;
  const cplx c1(1.0, rk);
  const cplx c2(3.0 - rk2, 3.0 * rk);
  const cplx c3(6.0 * rk2 - 15.0, rk * rk2 - 15.0 * rk);
  cplx g = cplx(std::cos(rk), -std::sin(rk)) / r;
  gr = g * (1.0 + t1 * c2);
  gz = gr - t2 * c1 * g;
  g = g / r2;
  grp = g * (t1 * c3 - c1);
  gzz = t2 * c2 * g;
  grk = grp + gzz;
  gzp = zz * grk;
  if (ira == 1) {
    t2 = 0.5 * b;
    gr = -t2 * c1 * g;
    grp = t2 * c2 * g / r2;
    grk = rh2 * grp - b * c1 * g;
    grp = zz * grp;
    gzz = -zz * c1 * g;
  } else {
    grk = (grk + gzz) * rh;
    gzz = -zz * c1 * g;
    if (rh > 1.0e-10) {
      gr = gr / rh;
      grp = grp * zz / rh;
    } else {
      gr = 0.0;
      grp = 0.0;
    }
  }
}

// Reduced kernel: the current as a filament on the axis, field at (z, rho).
// ij = 0 for the self term.
void eksc(double s, double z, double rh, double xk, int ij,
          cplx& ezs, cplx& ers, cplx& ezc, cplx& erc, cplx& ezk, cplx& erk);

// Extended kernel: source radius a included to first order; at each end the
// own end form (condition 0 or 1) or the reduced one (condition 2).
void ekscx(double a, double s, double z, double rho, double xk, int ij,
           int kend1, int kend2,
           cplx& ezs, cplx& ers, cplx& ezc, cplx& erc, cplx& ezk, cplx& erk);

// Integral of gf over [el1, el2] (units of k times length) by the adaptive
// scheme of hfk. b is k times the radial distance. For the self term
// (ij = 0) only [el1, 0] is integrated and the 1/R part added in closed form
// and the half doubled. Result: real and imaginary part.
void intx(double el1, double el2, double b, int ij, double& sgr, double& sgi);

// Integrand: real part cos(R)/R (self term: (cos R - 1)/R), imaginary part
// sin(R)/R, R^2 = rhok2 + (zeta - zok)^2, from tmi.
void gf(double zeta, double& gr, double& gi);

}  // namespace orv

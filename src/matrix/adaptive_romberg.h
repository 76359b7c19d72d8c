// The adaptive Romberg integration shared by the constant-term integrals of
// the electric (intx) and magnetic (hfk) thin-wire kernels. Private to this
// folder.
//
// Integrates a complex integrand g(zeta, re, im) over [zlo, zhi]: each step
// is accepted when the Simpson estimate agrees with the trapezoid estimate
// (relative 1e-4, the shared test with floor 0), else when the second
// Romberg level agrees with the first; otherwise the step is halved (the
// old midpoint and quarter point reused) down to 65536 steps over the
// interval, where a warning line is written and the best estimate kept.
// After four easy steps in a row the step doubles again.
#pragma once
#include <cmath>

#include "common/convergence.h"
#include "common/report.h"

namespace orv {
namespace detail {

template <class Integrand>
inline void adaptive_romberg(Integrand g, double zlo, double zhi, double& sumr,
                             double& sumi) {
  constexpr int nx = 1;       // first step count
  constexpr int nm = 65536;   // largest step count
  constexpr int nts = 4;      // easy steps before the step may grow
  constexpr double rx = 1.0e-4;

  double z = zlo;
  const double ze = zhi;
  const double s = ze - z;
  const double ep = s / (10.0 * nm);  // end tolerance
  const double zend = ze - ep;
  sumr = 0.0;
  sumi = 0.0;
  int ns = nx;
  int nt = 0;
  double g1r, g1i, g2r, g2i, g3r, g3i, g4r, g4i, g5r, g5i;
  g(z, g1r, g1i);
  for (;;) {
    double dz = s / ns;
    if (z + dz > ze) {
      dz = ze - z;
      if (std::fabs(dz) <= ep) return;
    }
    double dzot = dz * 0.5;
    g(z + dzot, g3r, g3i);
    g(z + dz, g5r, g5i);
    for (;;) {
      const double t00r = (g1r + g5r) * dzot;
      const double t00i = (g1i + g5i) * dzot;
      const double t01r = (t00r + dz * g3r) * 0.5;
      const double t01i = (t00i + dz * g3i) * 0.5;
      const double t10r = (4.0 * t01r - t00r) / 3.0;
      const double t10i = (4.0 * t01i - t00i) / 3.0;
      double tr, ti;
      test(t01r, t10r, tr, t01i, t10i, ti, 0.0);
      if (tr <= rx && ti <= rx) {
        sumr += t10r;
        sumi += t10i;
        nt += 2;
        break;
      }
      g(z + dz * 0.25, g2r, g2i);
      g(z + dz * 0.75, g4r, g4i);
      const double t02r = (t01r + dzot * (g2r + g4r)) * 0.5;
      const double t02i = (t01i + dzot * (g2i + g4i)) * 0.5;
      const double t11r = (4.0 * t02r - t01r) / 3.0;
      const double t11i = (4.0 * t02i - t01i) / 3.0;
      const double t20r = (16.0 * t11r - t10r) / 15.0;
      const double t20i = (16.0 * t11i - t10i) / 15.0;
      test(t11r, t20r, tr, t11i, t20i, ti, 0.0);
      if (tr <= rx && ti <= rx) {
        sumr += t20r;
        sumi += t20i;
        nt += 1;
        break;
      }
      nt = 0;
      if (ns >= nm) {
        report("(24H STEP SIZE LIMITED AT Z=,F10.5)", {z});
        sumr += t20r;
        sumi += t20i;
        nt += 1;
        break;
      }
      // Halve the step being refined: old midpoint becomes the end point,
      // old quarter point the midpoint.
      ns *= 2;
      dz *= 0.5;
      dzot = dz * 0.5;
      g5r = g3r;
      g5i = g3i;
      g3r = g2r;
      g3i = g2i;
    }
    z += dz;
    if (z >= zend) return;
    g1r = g5r;
    g1i = g5i;
    if (nt >= nts && ns > nx) {
      ns /= 2;
      nt = 1;
    }
  }
}

}  // namespace detail
}  // namespace orv

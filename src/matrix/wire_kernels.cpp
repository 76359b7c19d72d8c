// Thin-wire electric kernels: reduced (eksc) and extended (ekscx), the
// constant-term integral intx and its integrand gf.
#include "matrix/wire_kernels.h"

#include <cmath>
#include <limits>

#include "matrix/adaptive_romberg.h"

namespace orv {

Tmi tmi;

namespace {

constexpr cplx cfac(0.0, kernel_c);  // field constant of every output

// sin and cos of k s / 2 for the source: kept while the source repeats.
struct HalfLength {
  double s = std::numeric_limits<double>::quiet_NaN();
  double xk = 0.0;
  double sh = 0.0, shk = 0.0, ss = 0.0, cs = 0.0;
  void set(double s_new, double xk_new) {
    if (s_new == s && xk_new == xk) return;
    s = s_new;
    xk = xk_new;
    sh = 0.5 * s;
    shk = xk * sh;
    ss = std::sin(shk);
    cs = std::cos(shk);
  }
};
HalfLength half_reduced, half_extended;

}  // namespace

void gf(double zeta, double& gr, double& gi) {
  const double zdk = zeta - tmi.zok;
  const double rk = std::sqrt(tmi.rhok2 + zdk * zdk);
  gi = std::sin(rk) / rk;
  if (tmi.ijx != 0) {
    gr = std::cos(rk) / rk;
    return;
  }
  // Self term: 1/R removed, (cos R - 1)/R, by its series near R = 0.
  if (rk < double(0.2f)) {
    const double rks = rk * rk;
    gr = rk * (rks * (0.0416666667 - rks * 0.00138888889) - 0.5);
  } else {
    gr = (std::cos(rk) - 1.0) / rk;
  }
}

void intx(double el1, double el2, double b, int ij, double& sgr, double& sgi) {
  // Self term: the lower half only, by symmetry.
  const double upper = ij == 0 ? 0.0 : el2;
  detail::adaptive_romberg(gf, el1, upper, sgr, sgi);
  if (ij != 0) return;
  // Add the integral of 1/R over the half in closed form; double the half.
  const double sh = -el1;
  sgr = 2.0 * (sgr + std::log((sh + std::sqrt(sh * sh + b * b)) / b));
  sgi = 2.0 * sgi;
}

void eksc(double s, double z, double rh, double xk, int ij,
          cplx& ezs, cplx& ers, cplx& ezc, cplx& erc, cplx& ezk, cplx& erk) {
  HalfLength& h = half_reduced;
  h.set(s, xk);
  tmi.zok = z * xk;
  tmi.rhok2 = (rh * xk) * (rh * xk);
  tmi.ijx = ij;
  const double ss = h.ss, cs = h.cs;
  const double z2 = h.sh - z;
  const double z1 = -(h.sh + z);
  cplx gz1, gp1, gz2, gp2;
  gx(z1, rh, xk, gz1, gp1);
  gx(z2, rh, xk, gz2, gp2);
  cplx gzp1 = gp1 * z1;
  cplx gzp2 = gp2 * z2;
  ezs = cfac * ((xk * cs) * (gz2 - gz1) - ss * (gzp2 + gzp1));
  ezc = -cfac * ((xk * ss) * (gz2 + gz1) + cs * (gzp2 - gzp1));
  erk = cfac * rh * (gp2 - gp1);
  double cint, sint;
  intx(-h.shk, h.shk, xk * rh, ij, cint, sint);
  ezk = -cfac * ((gzp2 - gzp1) + (xk * xk) * cplx(cint, -sint));
  gzp1 = gzp1 * z1;
  gzp2 = gzp2 * z2;
  if (rh < 1.0e-10) {
    ers = 0.0;
    erc = 0.0;
    return;
  }
  ers = -cfac * (ss * (gzp2 + gzp1 + gz2 + gz1) - (xk * cs) * (z2 * gz2 - z1 * gz1)) / rh;
  erc = -cfac * ((xk * ss) * (z2 * gz2 + z1 * gz1) + cs * (gzp2 - gzp1 + gz2 - gz1)) / rh;
}

namespace {

// End terms of one end for the extended kernel: its own form, or for end
// condition 2 the reduced one at the radial distance as passed.
inline void ext_end(int cond, double zz, double rho, double rh, double b, double b2,
                    double xk, int ira, cplx& gz, cplx& gzp, cplx& gr, cplx& grp,
                    cplx& grk, cplx& gzz) {
  if (cond != 2) {
    gxx(zz, rh, b, b2, xk, ira, gz, gzp, gr, grp, grk, gzz);
    return;
  }
  cplx gp;
  gx(zz, rho, xk, gz, gp);
  gzp = gp * zz;
  if (rho > 1.0e-10) {
    gr = gz / rho;
    grp = gzp / rho;
  } else {
    gr = 0.0;
    grp = 0.0;
  }
  grk = gp * rho;
  gzz = 0.0;
}

}  // namespace

void ekscx(double a, double s, double z, double rho, double xk, int ij,
           int kend1, int kend2,
           cplx& ezs, cplx& ers, cplx& ezc, cplx& erc, cplx& ezk, cplx& erk) {
  double rh, b;
  int ira;
  if (rho < a) {
    rh = a;
    b = rho;
    ira = 1;
  } else {
    rh = rho;
    b = a;
    ira = 0;
  }
  HalfLength& h = half_extended;
  h.set(s, xk);
  tmi.zok = z * xk;
  tmi.rhok2 = (rh * xk) * (rh * xk);
  tmi.ijx = ij;
  const double ss = h.ss, cs = h.cs;
  const double z2 = h.sh - z;
  const double z1 = -(h.sh + z);
  const double b2 = b * b;
  cplx gz1, gzp1, gr1, grp1, grk1, gzz1;
  cplx gz2, gzp2, gr2, grp2, grk2, gzz2;
  ext_end(kend1, z1, rho, rh, b, b2, xk, ira, gz1, gzp1, gr1, grp1, grk1, gzz1);
  ext_end(kend2, z2, rho, rh, b, b2, xk, ira, gz2, gzp2, gr2, grp2, grk2, gzz2);
  ezs = cfac * ((xk * cs) * (gz2 - gz1) - ss * (gzp2 + gzp1));
  ezc = -cfac * (cs * (gzp2 - gzp1) + (xk * ss) * (gz2 + gz1));
  ers = -cfac * (ss * (gr1 + gr2 + z1 * grp1 + z2 * grp2) - (xk * cs) * (z2 * gr2 - z1 * gr1));
  erc = -cfac * ((xk * ss) * (z1 * gr1 + z2 * gr2) + cs * (z2 * grp2 - z1 * grp1 + gr2 - gr1));
  erk = cfac * (grk2 - grk1);
  double cint, sint;
  intx(-h.shk, h.shk, xk * rh, ij, cint, sint);
  const double bk2 = (b * xk) * (b * xk) * 0.25;
  ezk = -cfac * ((gzp2 - gzp1) + (xk * xk) * (1.0 - bk2) * cplx(cint, -sint) -
                 bk2 * (gzz2 - gzz1));
}

}  // namespace orv

// pildu: the wavenumber constants of the ground, the integrated rows of the
// three grids and the closed-form row R = 0.
#include "ground/sommerfeld_grid.h"

#include <cmath>

#include "common/blocks.h"
#include "common/constants.h"
#include "ground/grid_interpolation.h"
#include "ground/sommerfeld_integrals.h"

namespace orv {

namespace {

// Single-precision constants held in doubles.
constexpr double k0f = 6.2831854820251465;        // 2 pi as a float, not tp
constexpr double scale = double(4.77147f);         // 4.771470069885254
constexpr double c18837 = double(188.37f);         // 188.3699951171875
constexpr double rho_floor = double(1.0e-7f);      // 1.0000000116860974e-07
constexpr double rho_axis = double(1.0e-8f);       // 9.99999993922529e-09

cplx& grid(int k, int ir, int ith, int comp) {
  if (k == 1) return grd1(ir, ith, comp);
  if (k == 2) return grd2(ir, ith, comp);
  return grd3(ir, ith, comp);
}

// The wavenumbers of air and ground for the complex dielectric constant eps.
void set_wavenumbers(cplx eps) {
  Evlcom& e = evlcom;
  e.k0 = k0f;
  e.k02 = k0f * k0f;
  e.kg2 = e.k02 * std::conj(eps);
  e.kg = std::sqrt(e.kg2);
  e.kgre = e.kg.real();
  e.kgmag = 100.0 * std::abs(e.kg);
  e.kgmag2 = 100.0 * (e.kg.real() * e.kg.real() + e.kg.imag() * e.kg.imag());
  e.krat = e.k02 / (e.kg2 + e.k02);
  const cplx kg4 = e.kg2 * e.kg2;
  e.cg1 = 0.5 * (e.kg2 - e.k02);
  e.cg2 = 0.125 * (kg4 - e.k02 * e.k02);
  e.cg3 = 0.0625 * (kg4 * e.kg2 - e.k02 * e.k02 * e.k02);
}

// Row R = 0 of grid 1: the limit of the scaled field at the image point,
// which depends on eps alone.
void closed_form_row(cplx eps) {
  const cplx cl2 = cplx(0.0, -c18837) * (eps - 1.0) / (eps + 1.0);
  const cplx cl1 = cl2 / (eps + 1.0);
  const cplx ezv = eps * cl1;
  const int nth = ggrid.nthg[1];
  const double dth = ggrid.dthg[1];
  double thet = -dth;
  for (int ith = 1; ith < nth; ++ith) {
    thet += dth;
    const double c = std::cos(thet);
    const double tfac1 = (1.0 - std::sin(thet)) / c;
    const double tfac2 = tfac1 / c;
    grd1(1, ith, 1) = eps * cl1 * tfac1;
    grd1(1, ith, 2) = ezv;
    grd1(1, ith, 3) = cl2 + cl1 * (tfac2 - 1.0);
    grd1(1, ith, 4) = cl1 * tfac2 - cl2;
  }
  // theta = 90 degrees.
  const cplx erh = cl2 - 0.5 * cl1;
  grd1(1, nth, 1) = 0.0;
  grd1(1, nth, 2) = ezv;
  grd1(1, nth, 3) = erh;
  grd1(1, nth, 4) = -erh;
}

}  // namespace

void pildu(double fmhz, double epr, double sig) {
  const double wlam = cvel / fmhz;
  const cplx eps(epr, -(wlam * sig * c5996));
  ggrid.grdeps = eps;
  set_wavenumbers(eps);
  Evlcom& e = evlcom;
  for (int k = 1; k <= 3; ++k) {
    const int nr = ggrid.nrg[k], nth = ggrid.nthg[k];
    const double dr = ggrid.drg[k], dth = ggrid.dthg[k];
    // R and theta advance by repeated addition of their steps; grid 1's
    // first row (R = 0) is the closed form below.
    int irs = 1;
    double r = ggrid.r1g[k] - dr;
    if (k == 1) {
      r = ggrid.r1g[k];
      irs = 2;
    }
    for (int ir = irs; ir <= nr; ++ir) {
      r += dr;
      double thet = ggrid.th1g[k] - dth;
      for (int ith = 1; ith <= nth; ++ith) {
        thet += dth;
        e.rhopt = r * std::cos(thet);
        if (e.rhopt < rho_floor) e.rhopt = rho_axis;
        e.zsum = r * std::sin(thet);
        if (e.zsum < rho_floor) e.zsum = 0.0;
        cplx erv, ezv, erh, eph;
        evlua(erv, ezv, erh, eph);
        const double rk = e.k0 * r;
        const cplx con = cplx(0.0, -scale) * r / cplx(std::cos(rk), -std::sin(rk));
        grid(k, ir, ith, 1) = erv * con;
        grid(k, ir, ith, 2) = ezv * con;
        grid(k, ir, ith, 3) = erh * con;
        grid(k, ir, ith, 4) = eph * con;
      }
    }
  }
  closed_form_row(eps);
  // The cached interpolation block belongs to the values just replaced.
  reset_interpolation_cache();
}

}  // namespace orv

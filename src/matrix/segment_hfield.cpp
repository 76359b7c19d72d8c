// Magnetic field of a segment source: hsfld (direct and image pass),
// hsflx (the three current terms in the segment frame), hfk with its
// integrand gh.
#include "matrix/segment_hfield.h"

#include <cmath>
#include <limits>

#include "common/blocks.h"
#include "common/constants.h"
#include "matrix/adaptive_romberg.h"
#include "matrix/ground_image.h"

namespace orv {

Tmh tmh;

namespace {
// 8 pi as typed, 25.13274123: not the same double as 8 * pi (25.132741232).
constexpr double pi8 = 25.13274123;
}  // namespace

void gh(double zeta, double& hr, double& hi) {
  const double d = zeta - tmh.zokh;
  const double rs = tmh.rhok2h + d * d;
  const double r = std::sqrt(rs);
  const double ckr = std::cos(r);
  const double skr = std::sin(r);
  const double rr2 = 1.0 / rs;
  const double rr3 = rr2 / r;
  hr = skr * rr2 + ckr * rr3;
  hi = ckr * rr2 - skr * rr3;
}

void hfk(double el1, double el2, double rhk, double zpk, double& sgr, double& sgi) {
  tmh.zokh = zpk;
  tmh.rhok2h = rhk * rhk;
  detail::adaptive_romberg(gh, el1, el2, sgr, sgi);
  const double half = rhk * 0.5;
  sgr *= half;
  sgi *= half;
}

void hsflx(double s, double rho, double zpx, cplx& hpk, cplx& hps, cplx& hpc) {
  // Per-source values: kept while the segment length repeats.
  static double s_last = std::numeric_limits<double>::quiet_NaN();
  static double dh, dk, cdk, sdk;
  if (!(s == s_last)) {
    s_last = s;
    dh = s * 0.5;
    dk = tp * dh;
    cdk = std::cos(dk);
    sdk = std::sin(dk);
  }
  if (rho < 1.0e-10) {
    hpk = 0.0;
    hps = 0.0;
    hpc = 0.0;
    return;
  }
  // Constant and cosine fields are even in the axial coordinate, sine odd.
  const double zp = std::fabs(zpx);
  const double hss = zpx < 0.0 ? -1.0 : 1.0;
  const double z1 = zp + dh;  // to the far end
  const double z2 = zp - dh;  // to the near end
  const double rhz = z2 < 1.0e-7 ? 1.0 : rho / z2;

  double hkr, hki;
  hfk(-dk, dk, tp * rho, tp * zp, hkr, hki);
  hpk = cplx(hkr, hki);

  if (rhz < 0.001) {
    // Beyond the near end, close to the axis: expansion in rho.
    const cplx ekr1 = cplx(cdk, sdk) / (z2 * z2);
    const cplx ekr2 = cplx(cdk, -sdk) / (z1 * z1);
    const double t1 = tp * (1.0 / z1 - 1.0 / z2);
    const cplx t2 = std::exp(cplx(0.0, -tp * zp)) * rho / pi8;
    hps = hss * t2 * (t1 + (ekr2 + ekr1) * sdk);
    hpc = t2 * ((ekr1 - ekr2) * cdk - cplx(0.0, t1));
    return;
  }
  const double r1 = std::sqrt(rho * rho + z1 * z1);
  const double r2 = std::sqrt(rho * rho + z2 * z2);
  const cplx ekr1(std::cos(tp * r1), -std::sin(tp * r1));
  const cplx ekr2(std::cos(tp * r2), -std::sin(tp * r2));
  const cplx t1 = z1 * ekr1 / r1;
  const cplx t2 = z2 * ekr2 / r2;
  const cplx cons(0.0, -1.0 / (2.0 * tp * rho));
  const cplx j(0.0, 1.0);
  hps = hss * cons * ((ekr2 - ekr1) * cdk - j * sdk * (t2 + t1));
  hpc = cons * (-(ekr2 + ekr1) * sdk - j * cdk * (t2 - t1));
}

// Ratio of the ground's surface impedance to eta at the image pass, with the
// radial screen in parallel while the specular point lies on it. The
// specular point divides the line from source centre to observation point
// in the ratio of their heights; with both on the plane the ratio is 0/0 and
// the midpoint (equal heights, the limit from above) is used.
cplx ground_zratx(double xi, double yi, double zi) {
  const cplx zsurf = gnd.zsurf;
  if (gnd.nscrw == 0) return zsurf;
  const double den = dataj.zcj + zi;
  double xspec, yspec;
  if (den != 0.0) {
    xspec = (dataj.xcj * zi + dataj.zcj * xi) / den;
    yspec = (dataj.ycj * zi + dataj.zcj * yi) / den;
  } else {
    xspec = 0.5 * (dataj.xcj + xi);
    yspec = 0.5 * (dataj.ycj + yi);
  }
  const double rhospc = std::sqrt(xspec * xspec + yspec * yspec + gnd.scrt2 * gnd.scrt2);
  if (rhospc <= gnd.scrlw) {
    const cplx zscrn = gnd.scrt1 * rhospc * std::log(rhospc / gnd.scrt2);
    return zscrn * zsurf / (eta0 * zsurf + zscrn);
  }
  return zsurf;
}

namespace {

// The nine field slots from the azimuthal fields hk, hs, hc of the three
// current terms along the direction q: set for the direct pass, subtracted
// for the image (q real, or complex when weighted by reflection
// coefficients).
template <class T>
void put_terms(bool image, cplx hk, cplx hs, cplx hc, T qx, T qy, T qz) {
  Dataj& d = dataj;
  if (!image) {
    d.fkx = hk * qx; d.fky = hk * qy; d.fkz = hk * qz;
    d.fsx = hs * qx; d.fsy = hs * qy; d.fsz = hs * qz;
    d.fcx = hc * qx; d.fcy = hc * qy; d.fcz = hc * qz;
  } else {
    d.fkx -= hk * qx; d.fky -= hk * qy; d.fkz -= hk * qz;
    d.fsx -= hs * qx; d.fsy -= hs * qy; d.fsz -= hs * qz;
    d.fcx -= hc * qx; d.fcy -= hc * qy; d.fcz -= hc * qz;
  }
}

}  // namespace

void hsfld(double xi, double yi, double zi, double ai) {
  const double xij = xi - dataj.xcj;
  const double yij = yi - dataj.ycj;
  double rfl = -1.0;
  for (int ip = 1; ip <= gnd.ignd; ++ip) {
    rfl = -rfl;
    const double salpr = rfl * dataj.dzj;
    const double zij = zi - rfl * dataj.zcj;
    const double zp = xij * dataj.dxj + yij * dataj.dyj + zij * salpr;
    double rhox = xij - dataj.dxj * zp;
    double rhoy = yij - dataj.dyj * zp;
    double rhoz = zij - salpr * zp;
    const double rh = std::sqrt(rhox * rhox + rhoy * rhoy + rhoz * rhoz + ai * ai);
    if (rh <= 1.0e-10) {
      // On the axis of this pass: no field from it.
      if (ip == 1) {
        dataj.fkx = dataj.fky = dataj.fkz = 0.0;
        dataj.fsx = dataj.fsy = dataj.fsz = 0.0;
        dataj.fcx = dataj.fcy = dataj.fcz = 0.0;
      }
      continue;
    }
    rhox /= rh;
    rhoy /= rh;
    rhoz /= rh;
    // Azimuthal direction: pass axis x scaled radial vector.
    const double phx = dataj.dyj * rhoz - salpr * rhoy;
    const double phy = salpr * rhox - dataj.dxj * rhoz;
    const double phz = dataj.dxj * rhoy - dataj.dyj * rhox;
    cplx hpk, hps, hpc;
    hsflx(dataj.sj, rh, zp, hpk, hps, hpc);
    if (ip == 1) {
      put_terms(false, hpk, hps, hpc, phx, phy, phz);
      continue;
    }
    if (gnd.igtyp == 1) {
      put_terms(true, hpk, hps, hpc, phx, phy, phz);
      continue;
    }
    // Finite ground: the image weighted by the reflection coefficients,
    // rrv along the horizontal normal to the plane of incidence, rrh for
    // the rest.
    const cplx zratx = ground_zratx(xi, yi, zi);
    const double rmag = std::sqrt(rh * rh + zp * zp);
    const auto [px, py, cth, zrsin] = incidence_plane(xij, yij, zij, rmag, zratx);
    const cplx rrh = -(cth * zratx - zrsin) / (cth * zratx + zrsin);
    const cplx rrv = (cth - zratx * zrsin) / (cth + zratx * zrsin);
    const double sp = px * phx + py * phy;
    const cplx dvh = (rrv - rrh) * sp;
    const cplx qx = rrh * phx + dvh * px;
    const cplx qy = rrh * phy + dvh * py;
    const cplx qz = rrh * phz;
    put_terms(true, hpk, hps, hpc, qx, qy, qz);
  }
}

}  // namespace orv

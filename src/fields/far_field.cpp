// Far field of segments and patches.
//
// A segment i with current A + B sin(2 pi s) + C cos(2 pi s) (s along the
// segment from its centre, wavelengths) radiates along the unit vector u
//   T * exp(j psi) * d_i,   psi = 2 pi u.r_i,
//   T = a A - j b B + c C,  omega = -u.d_i,  el = pi * len_i,  s = el*omega,
//   a = 2 sin(s)/omega,  b = el (sinc(el - s) - sinc(el + s)),
//   c = el (sinc(el + s) + sinc(el - s)),
// and the field is K (S.theta_hat, S.phi_hat) with K = -j 29.97922085 and S
// the vector sum. Over ground the image pass uses u with its z negated and
// its sum is reflected with the Fresnel pair (Rv, Rh) of the surface.
//
// The sines are the library's, of s, el + s and el - s as they stand: where
// the direct and the image field cancel (the horizon over ground) the
// printed digits are the rounding of these very terms.
#include "fields/far_field.h"

#include <cmath>

#include "common/blocks.h"
#include "common/constants.h"

namespace orv {

namespace {

const cplx kseg(0.0, -29.97922085);              // segment field factor
const cplx kpat(0.0, double(188.365f));          // 188.36500549316406
constexpr double small = 1e-7;

// Contribution amplitude T*exp(j psi) of segment i along (ux, uy, uz), with
// extra_phase added to psi. Complex products are written out in reals: the
// library's complex multiply checks for infinities on every call.
inline cplx seg_amp(int i, double ux, double uy, double uz, double extra_phase) {
  const double el = pi * data.seglen[i];
  const double om = -(ux * data.segdx[i] + uy * data.segdy[i] + uz * angl.segdz[i]);
  const double s = el * om;
  const double top = s + el;
  const double bot = el - s;
  const double a = (std::fabs(om) < small) ? el * (2.0 - om * om * el * el / 3.0)
                                           : 2.0 * std::sin(s) / om;
  const double too = (std::fabs(top) < small) ? 1.0 - top * top / 6.0 : std::sin(top) / top;
  const double boo = (std::fabs(bot) < small) ? 1.0 - bot * bot / 6.0 : std::sin(bot) / bot;
  const double b = el * (boo - too);
  const double c = el * (too + boo);
  // T = a A - j b B + c C.
  const double tr = a * crnt.car[i] + b * crnt.cbi[i] + c * crnt.ccr[i];
  const double ti = a * crnt.cai[i] - b * crnt.cbr[i] + c * crnt.cci[i];
  const double psi =
      tp * (ux * data.segx[i] + uy * data.segy[i] + uz * data.segz[i]) + extra_phase;
  const double sp = std::sin(psi), cp = std::cos(psi);
  return cplx(tr * cp - ti * sp, tr * sp + ti * cp);
}

struct Pair {
  cplx rv, rh;
};

// Fresnel pair of a surface of normalised impedance u at polar angle theta.
inline Pair refl(cplx u, double cth, double sth) {
  const cplx s = std::sqrt(1.0 - u * u * (sth * sth));
  const cplx us = u * s;
  return {-(cth - us) / (cth + us), (u * cth - s) / (u * cth + s)};
}

// Reflected image vector: (Rv Vx + D px, Rv Vy + D py, -Rv Vz) with
// D = (Rh - Rv)(V.phi_hat).
inline void reflect(const Pair& p, double px, double py, cplx& vx, cplx& vy, cplx& vz) {
  const cplx d = (p.rh - p.rv) * (vx * px + vy * py);
  vx = p.rv * vx + d * px;
  vy = p.rv * vy + d * py;
  vz = -p.rv * vz;
}

// Pair of the radial screen at radial distance d of a reflection point.
inline Pair screen_pair(double d, double cth, double sth) {
  const double dp = d + gnd.scrt2;
  const cplx zs = gnd.scrt1 * (dp * std::log(dp / gnd.scrt2));
  const cplx zscrn = zs * gnd.zsurf / (zs + eta0 * gnd.zsurf);
  return refl(zscrn, cth, sth);
}

}  // namespace

void fflds(double rox, double roy, double rrz, const cplx* cpat,
           cplx& gx, cplx& gy, cplx& gz) {
  cplx ex = 0.0, ey = 0.0, ez = 0.0;
  const int ldim = data.ldim;
  for (int p = 1; p <= data.npat; ++p) {
    const int i = ldim + 1 - p;
    const double arg = tp * (rox * data.segx[i] + roy * data.segy[i] + rrz * data.segz[i]);
    const double sa = std::sin(arg), ca = std::cos(arg);
    const cplx ct(parea(i) * ca, parea(i) * sa);
    const std::int64_t k = 3 * std::int64_t(p);
    ex += ct * cpat[k - 2];
    ey += ct * cpat[k - 1];
    ez += ct * cpat[k];
  }
  // Transverse part times -j 188.365: j 188.365 (t r_hat - E), t = E.r_hat.
  const cplx t = ex * rox + ey * roy + ez * rrz;
  gx = kpat * (t * rox - ex);
  gy = kpat * (t * roy - ey);
  gz = kpat * (t * rrz - ez);
}

void ffld(double thet, double phi, cplx& eth, cplx& eph) {
  // Unit vectors: phi_hat, r_hat and theta_hat of the direction.
  const double phx = -std::sin(phi);
  const double phy = std::cos(phi);
  const double cth = std::cos(thet);
  const double sth = std::sin(thet);
  const double thz = -sth;
  const double rox = -phy * thz;
  const double roy = phx * thz;
  const double roz = cth;
  const double thx = phy * cth;
  const double thy = -phx * cth;

  const int nseg = data.nseg;
  const bool over_ground = gnd.ignd == 2;
  const Pair perfect{cplx(-1.0, 0.0), cplx(-1.0, 0.0)};
  Pair near = perfect;
  if (over_ground && gnd.igtyp != 1) near = refl(gnd.zsurf, cth, sth);

  cplx sx = 0.0, sy = 0.0, sz = 0.0;  // segment sum S
  if (nseg > 0) {
    if (!over_ground || gnd.ifarp < 2) {
      cplx ix = 0.0, iy = 0.0, iz = 0.0;  // image sum S'
      for (int i = 1; i <= nseg; ++i) {
        const cplx v = seg_amp(i, rox, roy, roz, 0.0);
        sx += v * data.segdx[i];
        sy += v * data.segdy[i];
        sz += v * angl.segdz[i];
        if (over_ground) {
          const cplx w = seg_amp(i, rox, roy, -roz, 0.0);
          ix += w * data.segdx[i];
          iy += w * data.segdy[i];
          iz += w * angl.segdz[i];
        }
      }
      if (over_ground) {
        reflect(near, phx, phy, ix, iy, iz);
        sx += ix;
        sy += iy;
        sz += iz;
      }
    } else {
      // Cliff and screen: each image contribution is reflected by the pair
      // at its own reflection point, tan(theta)*z_i from the centre along phi.
      const int mode = gnd.ifarp;
      const double tth = sth / cth;
      Pair far = near;
      double darg = 0.0;
      if (mode != 4) {
        far = refl(gnd.zsurf2, cth, sth);
        darg = -2.0 * (tp * gnd.clhw * cth);
      }
      // A screen of no wires (or of wires without radius) is absent.
      const bool screen = mode >= 4 && gnd.nscrw > 0 && gnd.scrt2 > 0.0;
      const double cph = phy;   // cos(phi)
      const double sph = -phx;  // sin(phi)
      for (int i = 1; i <= nseg; ++i) {
        const cplx v = seg_amp(i, rox, roy, roz, 0.0);
        sx += v * data.segdx[i];
        sy += v * data.segdy[i];
        sz += v * angl.segdz[i];

        const double dr = tth * data.segz[i];
        const double xr = data.segx[i] + cph * dr;
        const double yr = data.segy[i] + sph * dr;
        Pair pr = near;
        bool second = false;
        double d = 0.0;
        bool cliff_test = false;
        if (mode == 2) {
          d = xr;
          cliff_test = true;
        } else if (mode == 3) {
          d = std::sqrt(xr * xr + yr * yr);
          cliff_test = true;
        } else {
          d = std::sqrt(xr * xr + yr * yr);
          if (screen && d <= gnd.scrlw) {
            pr = screen_pair(d, cth, sth);
          } else if (mode == 5) {
            d = xr;
            cliff_test = true;
          } else if (mode == 6) {
            cliff_test = true;
          }
        }
        if (cliff_test && d >= gnd.cldw) {
          pr = far;
          second = true;
        }
        const cplx w = seg_amp(i, rox, roy, -roz, second ? darg : 0.0);
        cplx wx = w * data.segdx[i], wy = w * data.segdy[i], wz = w * angl.segdz[i];
        reflect(pr, phx, phy, wx, wy, wz);
        sx += wx;
        sy += wy;
        sz += wz;
      }
    }
    if (data.npat < 1) {
      eth = kseg * (sx * thx + sy * thy + sz * thz);
      eph = kseg * (sx * phx + sy * phy);
      return;
    }
  }

  // Patches: direct field plus, over ground, the image reflected with the
  // plain ground pair (cliffs and screens do not act on patches).
  const cplx* cpat = &crnt.curvec[nseg];
  cplx ex, ey, ez;
  fflds(rox, roy, roz, cpat, ex, ey, ez);
  if (over_ground) {
    cplx qx, qy, qz;
    fflds(rox, roy, -roz, cpat, qx, qy, qz);
    if (gnd.igtyp == 1) {
      qx = -qx;
      qy = -qy;
      qz = -qz;
    } else {
      const cplx d = (near.rh - near.rv) * (qx * phx + qy * phy);
      qx = near.rv * qx + d * phx;
      qy = near.rv * qy + d * phy;
      qz = near.rv * qz;
    }
    ex += qx;
    ey += qy;
    ez -= qz;
  }
  ex += kseg * sx;
  ey += kseg * sy;
  ez += kseg * sz;
  eth = ex * thx + ey * thy + ez * thz;
  eph = ex * phx + ey * phy;
}

cplx segment_amplitude(int i, double ux, double uy, double uz) {
  return seg_amp(i, ux, uy, uz, 0.0);
}

}  // namespace orv

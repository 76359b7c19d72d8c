// Electric field of a segment source: direct pass, image pass (perfect,
// reflection-coefficient with radial screen), Sommerfeld correction.
#include "matrix/segment_efield.h"

#include <cmath>
#include <limits>

#include "common/blocks.h"
#include "common/constants.h"
#include "ground/sommerfeld_field.h"
#include "matrix/ground_image.h"
#include "matrix/wire_kernels.h"

namespace orv {

namespace {

constexpr double dthresh = double(0.95f);  // 0.949999988079071
constexpr double acfac = double(0.01f);    // 0.009999999776482582

// Per-source factor of the far form, sin(pi s)/pi: kept while s repeats.
struct FarFactor {
  double s = std::numeric_limits<double>::quiet_NaN();
  double f = 0.0;
  double get(double s_new) {
    if (!(s_new == s)) {
      s = s_new;
      f = std::sin(pi * s) / pi;
    }
    return f;
  }
};
FarFactor far_factor;

// hdir, hdirx, hdiry of incom for the source direction (dxj, dyj): the
// length of the horizontal part and its unit vector ((1, 0) for a vertical
// source), kept while the direction repeats.
struct HorizontalDirection {
  double dx = std::numeric_limits<double>::quiet_NaN(), dy = 0.0;
  double hdir = 0.0, hdirx = 1.0, hdiry = 0.0;
  void set(double dx_new, double dy_new) {
    if (!(dx_new == dx && dy_new == dy)) {
      dx = dx_new;
      dy = dy_new;
      const double h = std::sqrt(dx * dx + dy * dy);
      if (h < 1.0e-5) {
        hdir = 0.0;
        hdirx = 1.0;
        hdiry = 0.0;
      } else {
        hdir = h;
        hdirx = dx / h;
        hdiry = dy / h;
      }
    }
    incom.hdir = hdir;
    incom.hdirx = hdirx;
    incom.hdiry = hdiry;
  }
};
HorizontalDirection horizontal_direction;

// Nine field values of one pass, in slot order (1-based; [0] unused), also
// the work area of the Sommerfeld routines.
cplx ework[10];

}  // namespace

void efld(double xi, double yi, double zi, double ai, int ij) {
  const double xij = xi - dataj.xcj;
  const double yij = yi - dataj.ycj;
  int ijx = ij;
  double rfl = -1.0;
  double zij, salpr;
  cplx* const e = ework;
  for (int ip = 1; ip <= gnd.ignd; ++ip) {
    if (ip == 2) ijx = 1;
    rfl = -rfl;
    salpr = rfl * dataj.dzj;
    zij = zi - rfl * dataj.zcj;
    const double zp = xij * dataj.dxj + yij * dataj.dyj + zij * salpr;
    double rhox = xij - dataj.dxj * zp;
    double rhoy = yij - dataj.dyj * zp;
    double rhoz = zij - salpr * zp;
    const double rh = std::sqrt(rhox * rhox + rhoy * rhoy + rhoz * rhoz + ai * ai);
    if (rh > 1.0e-10) {
      rhox /= rh;
      rhoy /= rh;
      rhoz /= rh;
    } else {
      rhox = 0.0;
      rhoy = 0.0;
      rhoz = 0.0;
    }
    const double r = std::sqrt(zp * zp + rh * rh);
    cplx tezs, ters, tezc, terc, tezk, terk;
    if (r < dataj.rkh) {
      if (dataj.iexk == 1) {
        ekscx(dataj.bj, dataj.sj, zp, rh, tp, ijx, dataj.kend1_tan2yj.as_int(),
              dataj.kend2_tan2zj.as_int(), tezs, ters, tezc, terc, tezk, terk);
      } else {
        eksc(dataj.sj, zp, rh, tp, ijx, tezs, ters, tezc, terc, tezk, terk);
      }
      e[4] = tezs * dataj.dxj + ters * rhox;
      e[5] = tezs * dataj.dyj + ters * rhoy;
      e[6] = tezs * salpr + ters * rhoz;
    } else {
      // The segment as one current element at its centre.
      const double rk = tp * r;
      const double cth = zp / r;
      const double sth = rh / r;
      const cplx t(std::cos(rk), -std::sin(rk));
      const double d = tp * r * r;
      const cplx er = eta0 * cth * t * cplx(1.0, -1.0 / rk) / d;
      const cplx et = eta0 * sth * t * cplx(1.0, rk - 1.0 / rk) / (2.0 * d);
      tezk = er * cth - et * sth;
      terk = er * sth + et * cth;
      const double f = far_factor.get(dataj.sj);
      tezc = f * tezk;
      terc = f * terk;
      tezk = dataj.sj * tezk;
      terk = dataj.sj * terk;
      e[4] = 0.0;
      e[5] = 0.0;
      e[6] = 0.0;
    }
    e[1] = tezk * dataj.dxj + terk * rhox;
    e[2] = tezk * dataj.dyj + terk * rhoy;
    e[3] = tezk * salpr + terk * rhoz;
    e[7] = tezc * dataj.dxj + terc * rhox;
    e[8] = tezc * dataj.dyj + terc * rhoy;
    e[9] = tezc * salpr + terc * rhoz;

    if (ip == 1) {
      dataj.fkx = e[1];
      dataj.fky = e[2];
      dataj.fkz = e[3];
      dataj.fsx = e[4];
      dataj.fsy = e[5];
      dataj.fsz = e[6];
      dataj.fcx = e[7];
      dataj.fcy = e[8];
      dataj.fcz = e[9];
      continue;
    }

    if (gnd.igtyp == 0) {
      // Image weighted by the reflection coefficients: refs + refps along
      // the horizontal normal (px, py, 0) of the plane of incidence, refs
      // for the rest.
      const cplx zratx = ground_zratx(xi, yi, zi);
      const auto [px, py, cth, zrsin] = incidence_plane(xij, yij, zij, r, zratx);
      const cplx refs = (cth - zratx * zrsin) / (cth + zratx * zrsin);
      const cplx refps = -(zratx * cth - zrsin) / (zratx * cth + zrsin) - refs;
      for (int k = 1; k <= 7; k += 3) {
        const cplx epy = e[k] * px + e[k + 1] * py;
        e[k] = refs * e[k] + refps * epy * px;
        e[k + 1] = refs * e[k + 1] + refps * epy * py;
        e[k + 2] = refs * e[k + 2];
      }
    }
    const cplx frefl = gnd.frefl;
    dataj.fkx -= frefl * e[1];
    dataj.fky -= frefl * e[2];
    dataj.fkz -= frefl * e[3];
    dataj.fsx -= frefl * e[4];
    dataj.fsy -= frefl * e[5];
    dataj.fsz -= frefl * e[6];
    dataj.fcx -= frefl * e[7];
    dataj.fcy -= frefl * e[8];
    dataj.fcz -= frefl * e[9];
  }

  if (gnd.igtyp != 2) return;

  // Sommerfeld ground: correction of the image field, from the image's axis
  // (dxj, dyj, -dzj) and the vector from the image centre (zij = zi + zcj).
  salpr = -dataj.dzj;
  zij = zi + dataj.zcj;
  horizontal_direction.set(dataj.dxj, dataj.dyj);
  const double nx = dataj.dyj * zij - salpr * yij;
  const double ny = salpr * xij - dataj.dxj * zij;
  const double nz = dataj.dxj * yij - dataj.dyj * xij;
  const double n2 = nx * nx + ny * ny + nz * nz;
  if (n2 > 1.0e-10) {
    // Move by ai at right angles to the image axis and to the line from the
    // image centre, towards positive z.
    double f = ai / std::sqrt(n2);
    if (nz < 0.0) f = -f;
    incom.xobs = xi + f * nx;
    incom.yobs = yi + f * ny;
    incom.zobs = zi + f * nz;
  } else {
    incom.xobs = xi - incom.hdiry * ai;
    incom.yobs = yi + incom.hdirx * ai;
    incom.zobs = zi;
  }
  const double d2 = xij * xij + yij * yij + zij * zij;
  // sflds and rom2 write all nine values.
  if (d2 > dthresh) {
    incom.igmode = 2;
    sflds(0.0, e);
  } else {
    incom.igmode = 1;
    const double dmin =
        acfac * std::sqrt(std::norm(dataj.fkx) + std::norm(dataj.fky) + std::norm(dataj.fkz));
    rom2(-dataj.sj * 0.5, dataj.sj * 0.5, e, dmin);
    // Damp the transverse part near the image axis.
    const double zp = xij * dataj.dxj + yij * dataj.dyj + zij * salpr;
    const double q = d2 - zp * zp;
    const double w = q > 1.0e-10 ? std::sqrt(q / (q + ai * ai)) : 0.0;
    if (w <= dthresh) {
      for (int k = 1; k <= 7; k += 3) {
        const cplx ea = e[k] * dataj.dxj + e[k + 1] * dataj.dyj + e[k + 2] * salpr;
        const double omw = 1.0 - w;
        e[k] = w * e[k] + omw * ea * dataj.dxj;
        e[k + 1] = w * e[k + 1] + omw * ea * dataj.dyj;
        e[k + 2] = w * e[k + 2] + omw * ea * salpr;
      }
    }
  }
  dataj.fkx += e[1];
  dataj.fky += e[2];
  dataj.fkz += e[3];
  dataj.fsx += e[4];
  dataj.fsy += e[5];
  dataj.fsz += e[6];
  dataj.fcx += e[7];
  dataj.fcy += e[8];
  dataj.fcz += e[9];
}

}  // namespace orv

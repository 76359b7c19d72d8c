// Electric (unere) and magnetic (hintg) field of a surface patch taken as a
// current element of the patch's area at its centre, for unit surface
// current density along each of its two tangents.
#include "matrix/patch_fields.h"

#include <cmath>

#include "common/blocks.h"
#include "common/constants.h"

namespace orv {

namespace {

// 4 pi as typed, 12.56637062: not the same double as 4 * pi (12.566370616).
constexpr double fpi = 12.56637062;
// eta / (8 pi^2): the field constant of a current element, lengths in
// wavelengths.
constexpr double patch_ec = 4.771341188;

struct V3 {
  cplx x, y, z;
};

// Fresnel coefficients of the finite ground for the image path (rx, ry, rz)
// of length rlen: (px, py) the horizontal unit vector across the plane of
// incidence, rrh and rrv the coefficients of the field across and in that
// plane. The cosine of incidence is rz/rlen (cth_from_rlen) or the same
// value from the horizontal offset; a vertical path takes px = py = 0,
// cth = 1, w = 1.
void fresnel(double rx, double ry, double rz, double rlen, bool cth_from_rlen, double& px,
             double& py, cplx& rrv, cplx& rrh) {
  const cplx zs = gnd.zsurf;
  const double xymag = std::sqrt(rx * rx + ry * ry);
  double cth;
  cplx w;
  if (xymag > 1.0e-6) {
    px = -ry / xymag;
    py = rx / xymag;
    cth = cth_from_rlen ? rz / rlen : rz / std::sqrt(rz * rz + xymag * xymag);
    w = std::sqrt(1.0 - zs * zs * (1.0 - cth * cth));
  } else {
    px = 0.0;
    py = 0.0;
    cth = 1.0;
    w = 1.0;
  }
  rrh = (zs * cth - w) / (zs * cth + w);
  rrv = -(cth - zs * w) / (cth + zs * w);
}

// The fields f1, f2 of the patch's image: negated over perfect ground; over
// finite ground the component along the horizontal normal p of the plane of
// incidence is scaled by one reflection coefficient and the rest by the
// other -- rrh across and rrv along for the electric field, the roles
// exchanged for the magnetic field.
void image_over_ground(double rx, double ry, double rz, double r, bool magnetic, V3& f1,
                       V3& f2) {
  if (gnd.igtyp == 1) {
    f1 = {-f1.x, -f1.y, -f1.z};
    f2 = {-f2.x, -f2.y, -f2.z};
    return;
  }
  double px, py;
  cplx rrv, rrh;
  fresnel(rx, ry, rz, r, magnetic, px, py, rrv, rrh);
  const cplx across = magnetic ? rrv : rrh;
  const cplx along = magnetic ? rrh : rrv;
  for (V3* f : {&f1, &f2}) {
    const cplx edp = (f->x * px + f->y * py) * (across - along);
    f->x = edp * px + along * f->x;
    f->y = edp * py + along * f->y;
    f->z = along * f->z;
  }
}

}  // namespace

void unere(double xi, double yi, double zi) {
  Dataj& d = dataj;
  const double t2x = d.bj;
  const double t2y = d.kend1_tan2yj.as_double();
  double zr = d.zcj;
  double t1zr = d.dzj;
  double t2zr = d.kend2_tan2zj.as_double();
  if (d.igim == 2) {
    zr = -zr;
    t1zr = -t1zr;
    t2zr = -t2zr;
  }
  const double rx = xi - d.xcj;
  const double ry = yi - d.ycj;
  const double rz = zi - zr;
  const double r2 = rx * rx + ry * ry + rz * rz;
  if (r2 <= 1.0e-20) {
    d.fkx = d.fky = d.fkz = 0.0;
    d.fsx = d.fsy = d.fsz = 0.0;
    return;
  }
  const double r = std::sqrt(r2);
  const double tt1 = -tp * r;
  const double tt2 = tt1 * tt1;
  const double rt = r * r2;
  const cplx er = d.sj * patch_ec * cplx(std::sin(tt1), -std::cos(tt1));
  const cplx q1 = er * cplx(tt2 - 1.0, tt1) / rt;
  const cplx q2 = er * cplx(3.0 - tt2, -3.0 * tt1) / (r2 * rt);

  // Current element of direction t: q2 (r . t) r + q1 t.
  const double d1 = rx * d.dxj + ry * d.dyj + rz * t1zr;
  V3 f1{q2 * d1 * rx + q1 * d.dxj, q2 * d1 * ry + q1 * d.dyj, q2 * d1 * rz + q1 * t1zr};
  const double d2 = rx * t2x + ry * t2y + rz * t2zr;
  V3 f2{q2 * d2 * rx + q1 * t2x, q2 * d2 * ry + q1 * t2y, q2 * d2 * rz + q1 * t2zr};

  if (d.igim != 1) image_over_ground(rx, ry, rz, r, false, f1, f2);
  d.fkx = f1.x;
  d.fky = f1.y;
  d.fkz = f1.z;
  d.fsx = f2.x;
  d.fsy = f2.y;
  d.fsz = f2.z;
}

void hintg(double xi, double yi, double zi) {
  Dataj& d = dataj;
  const double t2x = d.bj;
  const double t2y = d.kend1_tan2yj.as_double();
  const double t2z = d.kend2_tan2zj.as_double();
  const double rx = xi - d.xcj;
  const double ry = yi - d.ycj;
  double rfl = -1.0;
  d.fkx = d.fky = d.fkz = 0.0;
  d.fsx = d.fsy = d.fsz = 0.0;
  for (int ip = 1; ip <= gnd.ignd; ++ip) {
    rfl = -rfl;
    const double rz = zi - rfl * d.zcj;
    const double rsq = rx * rx + ry * ry + rz * rz;
    if (rsq < 1.0e-20) continue;
    const double r = std::sqrt(rsq);
    const double rk = tp * r;
    const double cr = std::cos(rk);
    const double sr = std::sin(rk);
    // Gradient of the Green's function times the area: H = gam (r x t).
    const cplx gam = -d.sj * cplx(cr + rk * sr, rk * cr - sr) / (fpi * r * rsq);
    d.fcx = gam * rx;
    d.fcy = gam * ry;
    d.fcz = gam * rz;
    const double t1x = d.dxj, t1y = d.dyj, t1z = rfl * d.dzj;
    const double u2x = t2x, u2y = t2y, u2z = rfl * t2z;
    V3 f1{d.fcy * t1z - d.fcz * t1y, d.fcz * t1x - d.fcx * t1z, d.fcx * t1y - d.fcy * t1x};
    V3 f2{d.fcy * u2z - d.fcz * u2y, d.fcz * u2x - d.fcx * u2z, d.fcx * u2y - d.fcy * u2x};
    if (ip != 1) image_over_ground(rx, ry, rz, r, true, f1, f2);
    d.fkx += f1.x;
    d.fky += f1.y;
    d.fkz += f1.z;
    d.fsx += f2.x;
    d.fsy += f2.y;
    d.fsz += f2.z;
  }
}

}  // namespace orv

// The far field is the rounding of its formulas as they stand, with the
// library's sine and cosine: in directions where the direct and the image
// field cancel (the horizon over a finite ground) the printed digits are
// that rounding, so a different but equally accurate sine, or an angle-sum
// rewrite of sin(el +- s), prints different digits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/blocks.h"
#include "fields/far_field.h"
#include "support/structure_fixture.h"

namespace orv {
namespace {

// The comparison below is exact, so these rounded constants are part of the expected result: a
// fuller pi, or 376.73 taken directly as a double, would change the last bits.
constexpr double pi = 3.141592654;
constexpr double tp = 6.283185308;
constexpr double eta = double(376.73f);

struct Pair {
  cplx rv, rh;
};

// Vertical and horizontal reflection coefficients for a surface impedance u relative to free
// space. With u = 0 both are -1, a perfect conductor; as cth nears 0 with u nonzero, rv tends to
// +1 and rh to -1.
Pair refl(cplx u, double cth, double sth) {
  const cplx s = std::sqrt(1.0 - u * u * (sth * sth));
  const cplx us = u * s;
  return {-(cth - us) / (cth + us), (u * cth - s) / (u * cth + s)};
}

// Splits the image vector along the horizontal unit vector (px, py), which takes rh; the rest
// takes rv and z changes sign. With both coefficients -1, (x, y, z) becomes (-x, -y, z). d must be
// formed before vx and vy are overwritten.
void reflect(const Pair& p, double px, double py, cplx& vx, cplx& vy, cplx& vz) {
  const cplx d = (p.rh - p.rv) * (vx * px + vy * py);
  vx = p.rv * vx + d * px;
  vy = p.rv * vy + d * py;
  vz = -p.rv * vz;
}

// T exp(j psi) of segment i along u: a, b, c from sin(s), sin(top), sin(bot).
cplx contribution(int i, double ux, double uy, double uz, double extra) {
  const double el = pi * data.seglen[i];
  // Minus the cosine between u and the segment axis: 0 at broadside, where 2 sin(s)/om needs its
  // series, and +1 or -1 at end-fire, where bot or top vanishes and needs its own.
  const double om = -(ux * data.segdx[i] + uy * data.segdy[i] + uz * angl.segdz[i]);
  const double s = el * om;
  const double top = s + el, bot = el - s;
  const double a =
      std::fabs(om) < 1e-7 ? el * (2.0 - om * om * el * el / 3.0) : 2.0 * std::sin(s) / om;
  const double too = std::fabs(top) < 1e-7 ? 1.0 - top * top / 6.0 : std::sin(top) / top;
  const double boo = std::fabs(bot) < 1e-7 ? 1.0 - bot * bot / 6.0 : std::sin(bot) / bot;
  const double b = el * (boo - too), c = el * (too + boo);
  // The sine coefficient enters multiplied by -j b, which is why cbi goes into the real part and
  // cbr, negated, into the imaginary part.
  const double tr = a * crnt.car[i] + b * crnt.cbi[i] + c * crnt.ccr[i];
  const double ti = a * crnt.cai[i] - b * crnt.cbr[i] + c * crnt.cci[i];
  const double psi =
      tp * (ux * data.segx[i] + uy * data.segy[i] + uz * data.segz[i]) + extra;
  const double cp = std::cos(psi), sp = std::sin(psi);
  return cplx(tr * cp - ti * sp, tr * sp + ti * cp);
}

void patches(double rx, double ry, double rz, cplx& gx, cplx& gy, cplx& gz) {
  cplx ex = 0.0, ey = 0.0, ez = 0.0;
  for (int p = 1; p <= data.npat; ++p) {
    // Patch geometry is stored downwards from index ldim, while patch currents follow the segments
    // upwards, three per patch: with nseg = 4, patch 1 uses curvec 5 to 7 and patch 2 uses 8 to
    // 10.
    const int i = data.ldim + 1 - p;
    const double arg = tp * (rx * data.segx[i] + ry * data.segy[i] + rz * data.segz[i]);
    const cplx ct(parea(i) * std::cos(arg), parea(i) * std::sin(arg));
    const int k = data.nseg + 3 * p;
    ex += ct * crnt.curvec[k - 2];
    ey += ct * crnt.curvec[k - 1];
    ez += ct * crnt.curvec[k];
  }
  const cplx t = ex * rx + ey * ry + ez * rz;
  const cplx kpat(0.0, double(188.365f));
  gx = kpat * (t * rx - ex);
  gy = kpat * (t * ry - ey);
  gz = kpat * (t * rz - ez);
}

// The far field as its formulas read, summed in segment order.
void reference(double th, double ph, cplx& eth, cplx& eph) {
  const double phx = -std::sin(ph), phy = std::cos(ph);
  const double cth = std::cos(th), sth = std::sin(th);
  const double rx = phy * sth, ry = -phx * sth, rz = cth;
  const double thx = phy * cth, thy = -phx * cth, thz = -sth;
  const bool ground = gnd.ignd == 2;
  const Pair near = ground && gnd.igtyp != 1 ? refl(gnd.zsurf, cth, sth)
                                             : Pair{cplx(-1.0, 0.0), cplx(-1.0, 0.0)};
  const int mode = gnd.ifarp;
  const Pair far = refl(gnd.zsurf2, cth, sth);
  // Phase of an image lowered by twice the cliff height: clhw = 0.3 gives about -3.77 rad straight
  // up and nearly nothing at the horizon.
  const double darg = -2.0 * (tp * gnd.clhw * cth);
  cplx sx = 0.0, sy = 0.0, sz = 0.0, ix = 0.0, iy = 0.0, iz = 0.0;
  for (int i = 1; i <= data.nseg; ++i) {
    const cplx v = contribution(i, rx, ry, rz, 0.0);
    sx += v * data.segdx[i];
    sy += v * data.segdy[i];
    sz += v * angl.segdz[i];
    if (!ground) continue;
    // Without a cliff or screen one coefficient pair serves all segments, so the image is summed
    // first and reflected once after the loop. Reflecting each term would agree only up to
    // rounding.
    if (mode < 2) {
      const cplx w = contribution(i, rx, ry, -rz, 0.0);
      ix += w * data.segdx[i];
      iy += w * data.segdy[i];
      iz += w * angl.segdz[i];
      continue;
    }
    // Horizontal distance from the segment to its reflection point, z tan(theta), followed along
    // the azimuth to give (xr, yr).
    const double dr = sth / cth * data.segz[i];
    const double xr = data.segx[i] + phy * dr, yr = data.segy[i] + -phx * dr;
    const double rad = std::sqrt(xr * xr + yr * yr);
    Pair pr = near;
    bool second = false;
    // Inside the screen, its impedance acts in parallel with the ground's; at rad = 0 the
    // logarithm is 0 and the pair becomes (-1, -1). Outside it, mode 4 keeps the near ground,
    // while higher modes go on to the cliff test.
    if (mode >= 4 && rad <= gnd.scrlw) {
      const double dp = rad + gnd.scrt2;
      const cplx zs = gnd.scrt1 * (dp * std::log(dp / gnd.scrt2));
      pr = refl(zs * gnd.zsurf / (zs + eta * gnd.zsurf), cth, sth);
    } else if (mode != 4) {
      // Modes 2 and 5 measure the cliff edge along x, the others by radius.
      const double d = (mode == 2 || mode == 5) ? xr : rad;
      if (d >= gnd.cldw) {
        pr = far;
        second = true;
      }
    }
    const cplx w = contribution(i, rx, ry, -rz, second ? darg : 0.0);
    cplx wx = w * data.segdx[i], wy = w * data.segdy[i], wz = w * angl.segdz[i];
    reflect(pr, phx, phy, wx, wy, wz);
    sx += wx;
    sy += wy;
    sz += wz;
  }
  if (ground && mode < 2) {
    reflect(near, phx, phy, ix, iy, iz);
    sx += ix;
    sy += iy;
    sz += iz;
  }
  const cplx k(0.0, -29.97922085);
  cplx ex, ey, ez;
  patches(rx, ry, rz, ex, ey, ez);
  if (ground) {
    cplx qx, qy, qz;
    patches(rx, ry, -rz, qx, qy, qz);
    if (gnd.igtyp == 1) {
      qx = -qx;
      qy = -qy;
      qz = -qz;
    } else {
      const cplx d = (near.rh - near.rv) * (qx * phx + qy * phy);
      qx = near.rv * qx + d * phx;
      qy = near.rv * qy + d * phy;
      // z is not negated here as it is in reflect(), because the sum below subtracts qz.
      qz = near.rv * qz;
    }
    ex += qx;
    ey += qy;
    ez -= qz;
  }
  ex += k * sx;
  ey += k * sy;
  ez += k * sz;
  eth = ex * thx + ey * thy + ez * thz;
  eph = ex * phx + ey * phy;
}

void structure() {
  test::clear_field_blocks();
  // At theta 0 the reflection points lie at radii 0.22, 0.32, 0 and 2.86, so in mode 5 the first
  // three segments meet the screen of 0.5 and the fourth the second medium.
  struct S {
    double x, y, z, dx, dy, dz, len;
    cplx a, b, c;
  } segs[] = {
      {0.1, -0.2, 0.3, 1, 0.2, 0.1, 0.07, {1.0, 0.2}, {0.1, -0.3}, {0.4, 0.1}},
      {-0.3, 0.1, 0.6, 0, 1, 0, 0.12, {-0.5, 0.7}, {0.2, 0.2}, {0.0, -0.6}},
      {0.0, 0.0, 0.45, 0, 0, 1, 0.05, {0.3, -0.9}, {-0.4, 0.1}, {0.8, 0.3}},
      {2.3, 1.7, 0.2, 0.5, -0.5, 0.7, 0.09, {0.2, 0.1}, {0.0, 0.5}, {-0.2, 0.2}},
  };
  for (const S& s : segs) {
    const int i = test::add_segment(s.x, s.y, s.z, s.dx, s.dy, s.dz, s.len, 1e-3);
    test::set_segment_current(i, s.a, s.b, s.c);
  }
  const double t1[3] = {1, 0, 0}, t2[3] = {0, 1, 0};
  test::add_patch(0.2, 0.4, 0.5, t1, t2, 0.01);
  test::add_patch(-0.6, 0.1, 0.25, t2, t1, 0.012);
  for (int p = 1; p <= 2; ++p) {
    const int k = data.nseg + 3 * p;
    crnt.curvec[k - 2] = cplx(0.3 * p, -0.1);
    crnt.curvec[k - 1] = cplx(-0.2, 0.05 * p);
    crnt.curvec[k] = cplx(0.01, 0.02);
  }
}

TEST(FarFieldRounding, BitsAreThoseOfTheFormulasWithTheLibrarySine) {
  struct Ground {
    const char* what;
    int ignd, igtyp, ifarp;
  } grounds[] = {{"free space", 1, 0, 0},
                 {"finite ground", 2, 0, 0},
                 {"perfect ground", 2, 1, 0},
                 {"circular cliff", 2, 0, 3},
                 {"screen and linear cliff", 2, 0, 5}};
  // Degrees times the report's factor, as the pattern forms its directions;
  // 90 degrees is the horizon, where direct and image nearly cancel.
  const double ta = 0.01745329252;
  // 90 times ta slightly exceeds pi/2, so cos(theta) is about -5e-12 rather than 0: sth / cth
  // stays finite, but the reflection points move out to enormous distances.
  const double thetas[] = {0.0, 0.5, 17.0, 45.0, 63.4, 89.0, 90.0, 120.0, 179.5};
  const double phis[] = {0.0, 33.0, 90.0, 200.0, 315.0};
  for (const Ground& g : grounds) {
    structure();
    gnd.ignd = g.ignd;
    gnd.igtyp = g.igtyp;
    gnd.ifarp = g.ifarp;
    gnd.zsurf = std::sqrt(1.0 / cplx(13.0, -5.4));
    gnd.zsurf2 = std::sqrt(1.0 / cplx(4.0, -0.3));
    gnd.cldw = 0.05;
    gnd.clhw = 0.3;
    gnd.nscrw = 60;
    gnd.scrrw = 1e-4;
    gnd.scrlw = 0.5;
    // scrt1 and scrt2 are set by hand and must follow nscrw and scrrw; scrt2 = 0.006 also keeps
    // the logarithm's argument at 1 or more.
    gnd.scrt1 = cplx(0.0, 2367.067 / 60);
    gnd.scrt2 = gnd.scrrw * 60;
    int n = 0;
    for (double ph : phis) {
      for (double th : thetas) {
        cplx eth, eph, rth, rph;
        ffld(ta * th, ta * ph, eth, eph);
        reference(ta * th, ta * ph, rth, rph);
        // Exact: the same operations in the same order give the same bits.
        n += eth == rth && eph == rph;
        // Equality fails if either side is NaN, even when both are, so an undefined direction
        // cannot pass.
        EXPECT_EQ(eth, rth) << g.what << " theta " << th << " phi " << ph;
        EXPECT_EQ(eph, rph) << g.what << " theta " << th << " phi " << ph;
      }
    }
    // 9 thetas times 5 phis; the count has to change with either list.
    EXPECT_EQ(n, 45) << g.what;
  }
}

}  // namespace
}  // namespace orv

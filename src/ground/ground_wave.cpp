// Norton ground wave.
//
// With s = sin and c = cos of the elevation of a path (zdir/rdir for the
// direct one, zimg/rimg for the image one), u the surface impedance and
// rk = -j k r the path's normalised distance:
//   t1 = 1 - u^2 c^2 and t2 = sqrt(t1) over the image path,
//   Rv = (s - u t2)/(s + u t2), Rh = (t2 - u s)/(t2 + u s),
//   w = 4 p1/(1 - Rv)^2 with p1 = rk u^2 t1/(2 c^2) (vertical numerical
//   distance), v = 4 q1/(1 + Rh)^2 with q1 = rk t1/(2 u^2 c^2) (horizontal),
// and the surface wave enters through F(w) and F(v).
#include "ground/ground_wave.h"

#include <cmath>
#include <limits>

#include "common/blocks.h"
#include "common/constants.h"

namespace orv {

namespace {

const cplx u0(0.0, -double(188.367f));       // -188.36700439453125: eta / 2
constexpr double floor_c2 = 1.0e-20;         // least squared cosine of a path
constexpr double sqpi = 1.772453851;         // sqrt(pi)
constexpr double tosp = 1.128379167;         // 2 / sqrt(pi)
constexpr double accs = 1.0e-12;             // squared relative size of the last term

// t3 = (1 - 1/rk1)/rk1 of the direct path, rk1 = -j k rdir: kept while
// rdir repeats (the Sommerfeld field of a distant source always passes 1).
struct DirectT3 {
  double rdir = std::numeric_limits<double>::quiet_NaN();
  cplx t3;
  cplx get(double r) {
    if (!(r == rdir)) {
      rdir = r;
      const cplx rk1(0.0, -tp * r);
      t3 = (1.0 - 1.0 / rk1) / rk1;
    }
    return t3;
  }
};
DirectT3 direct_t3;

// |z| > 3, decided without the square root where x^2 + y^2 is clearly on
// one side of 9 (its rounding error is far below the margin), else by
// std::abs itself.
inline bool beyond_three(cplx z) {
  const double n = z.real() * z.real() + z.imag() * z.imag();
  if (n > 9.000001) return true;
  if (n < 8.999999) return false;
  return std::abs(z) > 3.0;
}

}  // namespace

cplx fbar(cplx p) {
  const cplx j(0.0, 1.0);
  cplx z = j * std::sqrt(p);
  if (beyond_three(z)) {
    // Asymptotic series of sqrt(pi) z exp(z^2) erfc(z) - 1, in the right
    // half-plane; for Re z < 0 erfc(z) = 2 - erfc(-z) adds 2 sqrt(pi) z exp(z^2).
    bool minus = false;
    if (z.real() < 0.0) {
      minus = true;
      z = -z;
    }
    const cplx zs = 0.5 / (z * z);
    cplx sum = 0.0;
    cplx term = 1.0;
    for (int i = 1; i <= 6; ++i) {
      term = -term * double(2 * i - 1) * zs;
      sum += term;
    }
    if (minus) sum -= 2.0 * sqpi * z * std::exp(z * z);
    return -sum;
  }
  // erf(z) = (2/sqrt(pi)) sum_i (-1)^i z^(2i+1) / (i! (2i + 1)).
  const cplx zs = z * z;
  cplx sum = z;
  cplx pow = z;
  for (int i = 1; i <= 100; ++i) {
    pow = -pow * zs / double(i);
    const cplx term = pow / double(2 * i + 1);
    sum += term;
    if (std::norm(term) / std::norm(sum) < accs) break;
  }
  return 1.0 - sqpi * (1.0 - tosp * sum) * z * std::exp(zs);
}

void gwave(cplx& erv, cplx& ezv, cplx& erh, cplx& ezh, cplx& eph) {
  const cplx u = gwav.ugw;
  const cplx u2 = gwav.ugw2;
  // Elevation of the direct (sppp, cppp) and the image path (spp, cpp).
  const double sppp = gwav.zdir / gwav.rdir;
  const double sppp2 = sppp * sppp;
  double cppp2 = 1.0 - sppp2;
  if (cppp2 < floor_c2) cppp2 = floor_c2;
  const double cppp = std::sqrt(cppp2);
  const double spp = gwav.zimg / gwav.rimg;
  const double spp2 = spp * spp;
  double cpp2 = 1.0 - spp2;
  if (cpp2 < floor_c2) cpp2 = floor_c2;
  const double cpp = std::sqrt(cpp2);

  const cplx rk2(0.0, -tp * gwav.rimg);
  const cplx t1 = 1.0 - u2 * cpp2;
  const cplx t2 = std::sqrt(t1);
  const cplx t3 = direct_t3.get(gwav.rdir);
  const cplx rrk2 = 1.0 / rk2;   // 1/rk2, used four times below
  const cplx t4 = (1.0 - rrk2) / rk2;
  const cplx p1 = rk2 * u2 * t1 / (2.0 * cpp2);
  const cplx rv = (spp - u * t2) / (spp + u * t2);
  const cplx omr = 1.0 - rv;
  const cplx w = 4.0 * p1 / (omr * omr);
  const cplx q1 = rk2 * t1 / (2.0 * u2 * cpp2);
  const cplx rh = (t2 - u * spp) / (t2 + u * spp);
  const cplx v = 4.0 * q1 / ((1.0 + rh) * (1.0 + rh));
  // Both numerical distances first: their divisions are independent of
  // the attenuation function and can proceed while it is evaluated.
  const cplx f = fbar(w);
  const cplx g = fbar(v);
  const cplx xr1 = gwav.cdir / gwav.rdir;
  const cplx xr2 = gwav.cimg / gwav.rimg;
  const cplx x1 = cppp * sppp * xr1;
  const cplx x2 = rv * spp * cpp * xr2;
  const cplx x3 = omr * u * t2 * f * cpp * xr2;
  const cplx x4 = omr * cpp * spp * xr2 / rk2;
  const cplx x5 = 3.0 * cppp * sppp * t3 * xr1;
  const cplx x6 = u * t2 * cpp * omr * xr2 / (2.0 * rk2);
  const cplx x7 = 3.0 * cpp * spp * t4 * xr2;
  const cplx b = 1.0 - u2 * (1.0 + rv) - u2 * omr * f;
  const cplx c = u2 * t1 - spp2 - rrk2;
  const cplx d = c * f + rrk2;

  erv = -u0 * (x1 + x2 - x3 + x4 - x5 + x6 - x7);
  ezv = u0 * (cppp2 * xr1 + cpp2 * rv * xr2 + cpp2 * omr * f * xr2 -
              2.0 * u * t2 * spp * xr2 / rk2 - (1.0 - 3.0 * sppp2) * t3 * xr1 -
              (1.0 - 3.0 * spp2) * t4 * xr2);
  erh = u0 * (sppp2 * xr1 - spp2 * rv * xr2 - u2 * t1 * omr * f * xr2 -
              (1.0 - 3.0 * cppp2) * t3 * xr1 + (1.0 - 3.0 * cpp2) * t4 * b * xr2 +
              u2 * cpp2 * omr * (1.0 - rrk2) * d * xr2);
  ezh = -u0 * (x1 - x2 + x3 - x4 - x5 - x6 + x7);
  eph = -u0 * (xr1 - rh * xr2 + (1.0 + rh) * g * xr2 - t3 * xr1 + t4 * b * xr2 +
               u2 * omr * d * xr2 / (2.0 * rk2));
}

}  // namespace orv

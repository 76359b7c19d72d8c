// Sommerfeld ground correction of a current element and its integral along
// the source.
//
// The grids hold, per component, the Sommerfeld field of a unit element
// times -j 4.77147 R exp(j k R) (R from the image point); the grid method
// undoes that with exp(-j k R)/R. The radial and azimuthal directions are
// taken about the vertical through the source point; cph and sph are the
// cosine and sine of the angle from the source's horizontal direction to
// the horizontal offset of the observation point.
#include "ground/sommerfeld_field.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/convergence.h"
#include "common/report.h"
#include "ground/grid_interpolation.h"
#include "ground/ground_wave.h"

namespace orv {

namespace {

// Elevation of a point straight above: 1.570796327, the same double as pi / 2.
constexpr double half_pi = pi / 2;
const double gwcon = double(4.77134f);    // 4.7713398933410645

// sin(2 pi t) and cos(2 pi t) of the recent positions t along a source: the
// integration along one source visits the same few positions for every
// observation point, so a small table keyed on the exact value of t spares
// most of the evaluations (and returns the very same values).
struct TermFactors {
  static constexpr int size = 32;
  double t[size], s[size], c[size];
  TermFactors() {
    for (int k = 0; k < size; ++k) t[k] = std::numeric_limits<double>::quiet_NaN();
  }
  void get(double tt, double& sn, double& cs) {
    std::uint64_t bits;
    std::memcpy(&bits, &tt, sizeof bits);
    const int k = int((bits * 0x9E3779B97F4A7C15ull) >> 59);
    if (!(t[k] == tt)) {
      t[k] = tt;
      s[k] = std::sin(tp * tt);
      c[k] = std::cos(tp * tt);
    }
    sn = s[k];
    cs = c[k];
  }
};
TermFactors term_factors;

// sin(pi s)/(pi s) of the source length s: kept while s repeats.
struct SegmentSinc {
  double s = std::numeric_limits<double>::quiet_NaN();
  double f = 0.0;
  double get(double s_new) {
    if (!(s_new == s)) {
      s = s_new;
      f = std::sin(pi * s) / (pi * s);
    }
    return f;
  }
};
SegmentSinc segment_sinc;

// Geometry of the source point at t and the observation point: the
// horizontal offset rho with its unit vectors, cph and sph, the image path's
// height sum and length, k times that length.
struct PointGeometry {
  double rho, rhx, rhy, phx, phy, cph, sph, zimg, rimg, rk;
};

inline PointGeometry point_geometry(double t) {
  PointGeometry g;
  const double xt = dataj.xcj + t * dataj.dxj;
  const double yt = dataj.ycj + t * dataj.dyj;
  const double zt = dataj.zcj + t * dataj.dzj;
  const double rhx0 = incom.xobs - xt;
  const double rhy0 = incom.yobs - yt;
  g.rho = std::sqrt(rhx0 * rhx0 + rhy0 * rhy0);
  if (g.rho == 0.0) {
    g.rhx = 1.0;
    g.rhy = 0.0;
  } else {
    g.rhx = rhx0 / g.rho;
    g.rhy = rhy0 / g.rho;
  }
  g.phx = -g.rhy;
  g.phy = g.rhx;
  g.cph = g.rhx * incom.hdirx + g.rhy * incom.hdiry;
  if (std::fabs(g.cph) < 1.0e-10) g.cph = 0.0;
  g.sph = g.rhy * incom.hdirx - g.rhx * incom.hdiry;
  if (std::fabs(g.sph) < 1.0e-10) g.sph = 0.0;
  g.zimg = zt + incom.zobs;
  g.rimg = std::sqrt(g.rho * g.rho + g.zimg * g.zimg);
  g.rk = tp * g.rimg;
  return g;
}

// Elevation of the observation point seen from the image point.
inline double elevation(const PointGeometry& g) {
  return g.rho < 1.0e-12 ? half_pi : std::atan(g.zimg / g.rho);
}

// Grid method, once the interpolated components are known: the nine values
// at t from f = cimg/rimg.
inline void grid_terms(double t, const PointGeometry& g, cplx f, cplx erv, cplx ezv, cplx erh,
                       cplx eph, cplx* e) {
  const double hdir = incom.hdir;
  const cplx er = (hdir * g.cph * erh + dataj.dzj * erv) * f;
  const cplx ez = (dataj.dzj * ezv - hdir * g.cph * erv) * f;
  const cplx ep = hdir * g.sph * eph * f;
  // The three constant-term values stay in registers for the sine and
  // cosine terms (no reload of what was just stored).
  const cplx e1 = er * g.rhx + ep * g.phx;
  const cplx e2 = er * g.rhy + ep * g.phy;
  double s, c;
  term_factors.get(t, s, c);
  e[1] = e1;
  e[2] = e2;
  e[3] = ez;
  e[4] = s * e1;
  e[5] = s * e2;
  e[6] = s * ez;
  e[7] = c * e1;
  e[8] = c * e2;
  e[9] = c * ez;
}

// sflds at ta and then at tb by the grid method (incom.igmode = 1): the
// same values, the same interpolations in the same order and the same
// final gwav as two calls, with the two points' independent arithmetic
// side by side.
void sflds_grid_pair(double ta, cplx* ea, double tb, cplx* eb) {
  const PointGeometry ga = point_geometry(ta);
  const PointGeometry gb = point_geometry(tb);
  const double tha = elevation(ga);
  const double thb = elevation(gb);
  const cplx ca = cplx(std::cos(ga.rk), -std::sin(ga.rk)) / ga.rimg;
  const cplx cb = cplx(std::cos(gb.rk), -std::sin(gb.rk)) / gb.rimg;
  cplx va[4], vb[4];
  intrp(ga.rimg, tha, va[0], va[1], va[2], va[3]);
  intrp(gb.rimg, thb, vb[0], vb[1], vb[2], vb[3]);
  grid_terms(ta, ga, ca, va[0], va[1], va[2], va[3], ea);
  grid_terms(tb, gb, cb, vb[0], vb[1], vb[2], vb[3], eb);
  gwav.zimg = gb.zimg;
  gwav.rimg = gb.rimg;
  gwav.cimg = cb;
}

}  // namespace

void sflds(double t, cplx* e) {
  const PointGeometry g = point_geometry(t);
  const double rho = g.rho, rhx = g.rhx, rhy = g.rhy, phx = g.phx, phy = g.phy;
  const double cph = g.cph, sph = g.sph, rk = g.rk;
  gwav.zimg = g.zimg;
  gwav.rimg = g.rimg;
  gwav.cimg = cplx(std::cos(rk), -std::sin(rk));
  const double hdir = incom.hdir;

  if (incom.igmode != 2) {
    cplx erv, ezv, erh, eph;
    intrp(gwav.rimg, elevation(g), erv, ezv, erh, eph);
    gwav.cimg /= gwav.rimg;
    grid_terms(t, g, gwav.cimg, erv, ezv, erh, eph, e);
    return;
  }

  // Ground wave by the image path alone, less the field of the image that
  // the image pass of efld has already taken off (quasi-static terms of a
  // current element of strength frefl at the image point).
  gwav.zdir = 1.0;
  gwav.rdir = 1.0;
  gwav.cdir = 0.0;
  cplx erv, ezv, erh, ezh, eph;
  gwave(erv, ezv, erh, ezh, eph);
  const double rimg = gwav.rimg;
  const double zimg = gwav.zimg;
  const double rimg2 = rimg * rimg;
  const cplx con = cplx(0.0, -gwcon) * gnd.frefl * gwav.cimg / (rimg * rimg2);
  const cplx er = 2.0 * con * cplx(1.0, rk);
  const cplx et = con * cplx(1.0 - rk * rk, rk);
  const cplx hrv = (et + er) * rho * zimg / rimg2;
  const cplx hzv = (er * (zimg * zimg) - et * (rho * rho)) / rimg2;
  const cplx hrh = (er * (rho * rho) - et * (zimg * zimg)) / rimg2;
  const cplx erv1 = (erv - hrv) * dataj.dzj;
  const cplx ezv1 = (ezv - hzv) * dataj.dzj;
  const cplx ezh1 = (ezh + hrv) * hdir * cph;
  const cplx eph1 = (eph + et) * hdir * sph;
  const cplx erh1 = (erh + hrh) * hdir * cph + erv1;
  const double sj = dataj.sj;
  e[1] = sj * (erh1 * rhx + eph1 * phx);
  e[2] = sj * (erh1 * rhy + eph1 * phy);
  e[3] = sj * (ezh1 + ezv1);
  const double sinc = segment_sinc.get(sj);
  for (int k = 1; k <= 3; ++k) {
    e[k + 3] = 0.0;
    e[k + 6] = e[k] * sinc;
  }
}

void rom2(double a, double b, cplx* sum, double dmin) {
  constexpr int nm = 65536;   // largest step count over the interval
  constexpr int nts = 4;      // easy steps before the step may grow
  constexpr int nx = 1;       // first step count
  constexpr int n = 9;        // components
  constexpr double rx = 1.0e-4;
  // Samples and Romberg levels of the nine components (static: set before
  // every use, and not cleared on every call). The levels combine each
  // component's real and imaginary parts alike, so they run over the 18
  // parts as plain doubles: lanes 0..5 are the three components of the
  // convergence test, lanes 6..17 the other six, which are formed only
  // when a step is accepted (a halved step discards them).
  constexpr int np = 2 * n;   // parts
  constexpr int nq = 6;       // parts of the tested components
  static cplx g1[n + 1], g2[n + 1], g3[n + 1], g4[n + 1], g5[n + 1];
  static double t00[np], t01[np], t10[np], t02[np], t11[np], t20[np];
  const double* const p1 = reinterpret_cast<const double*>(g1 + 1);
  const double* const p2 = reinterpret_cast<const double*>(g2 + 1);
  const double* const p3 = reinterpret_cast<const double*>(g3 + 1);
  const double* const p4 = reinterpret_cast<const double*>(g4 + 1);
  const double* const p5 = reinterpret_cast<const double*>(g5 + 1);
  double* const ps = reinterpret_cast<double*>(sum + 1);

  const double s = b - a;
  if (s < 0.0) {
    report("(30H ERROR - B LESS THAN A IN ROM2)");
    stop_run();
  }
  const double ep = s / (1.0e4 * nm);
  // Relative difference of the norms of the first three components.
  auto differ = [dmin](const double* p, const double* q) {
    double m1 = 0.0, m2 = 0.0;
    for (int i = 0; i < nq; i += 2) {
      m1 += p[i] * p[i] + p[i + 1] * p[i + 1];
      m2 += q[i] * q[i] + q[i + 1] * q[i + 1];
    }
    double dr, di;
    test(std::sqrt(m1), std::sqrt(m2), dr, 0.0, 0.0, di, dmin);
    return dr;
  };
  // First level (trapezoid, halved trapezoid, Richardson) and second level
  // over the parts lo..hi-1.
  auto level1 = [&](double dz, double dzot, int lo, int hi) {
    for (int i = lo; i < hi; ++i) {
      t00[i] = (p1[i] + p5[i]) * dzot;
      t01[i] = (t00[i] + dz * p3[i]) * 0.5;
      t10[i] = (4.0 * t01[i] - t00[i]) / 3.0;
    }
  };
  auto level2 = [&](double dzot, int lo, int hi) {
    for (int i = lo; i < hi; ++i) {
      t02[i] = (t01[i] + dzot * (p2[i] + p4[i])) * 0.5;
      t11[i] = (4.0 * t02[i] - t01[i]) / 3.0;
      t20[i] = (16.0 * t11[i] - t10[i]) / 15.0;
    }
  };
  const bool grid = incom.igmode != 2;
  double z = a;
  for (int i = 1; i <= n; ++i) sum[i] = 0.0;
  // An empty interval (a segment of length 0) has the integral 0; stepping
  // over it would never advance the position.
  if (!(s > 0.0)) return;
  int ns = nx;
  int nt = 0;
  sflds(z, g1);
  for (;;) {
    double dz = s / ns;
    if (z + dz > b) {
      dz = b - z;
      if (dz <= ep) return;
    }
    double dzot = dz * 0.5;
    if (grid) {
      sflds_grid_pair(z + dzot, g3, z + dz, g5);
    } else {
      sflds(z + dzot, g3);
      sflds(z + dz, g5);
    }
    for (;;) {
      level1(dz, dzot, 0, nq);
      if (differ(t01, t10) <= rx) {
        level1(dz, dzot, nq, np);
        for (int i = 0; i < np; ++i) ps[i] += t10[i];
        nt += 2;
        break;
      }
      if (grid) {
        sflds_grid_pair(z + dz * 0.25, g2, z + dz * 0.75, g4);
      } else {
        sflds(z + dz * 0.25, g2);
        sflds(z + dz * 0.75, g4);
      }
      level2(dzot, 0, nq);
      if (differ(t11, t20) > rx) {
        nt = 0;
        if (ns < nm) {
          ns *= 2;
          dz = s / ns;
          dzot = dz * 0.5;
          for (int i = 1; i <= n; ++i) {
            g5[i] = g3[i];
            g3[i] = g2[i];
          }
          continue;
        }
        report_warning("ROM2 STEP SIZE LIMITED", "(33H ROM2 -- STEP SIZE LIMITED AT Z =,1P,E12.5)",
                       {z});
      }
      level1(dz, dzot, nq, np);
      level2(dzot, nq, np);
      for (int i = 0; i < np; ++i) ps[i] += t20[i];
      nt += 1;
      break;
    }
    z += dz;
    if (z > b - ep) return;
    for (int i = 1; i <= n; ++i) g1[i] = g5[i];
    if (nt >= nts && ns > nx) {
      ns /= 2;
      nt = 1;
    }
  }
}

}  // namespace orv

// Segment E and H fields: far form against the closed-form current element,
// continuity at the interaction range, Maxwell consistency between efld and
// hsfld, ground limits, the radial screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/blocks.h"
#include "matrix/segment_efield.h"
#include "matrix/segment_hfield.h"
#include "matrix/wire_kernels.h"
#include "support/field_reference.h"

namespace {

using orv::cplx;
using orv::dataj;
using orv::gnd;
using orv::test::kk;

struct Vec {
  double x, y, z;
};

Vec unit(Vec v) {
  const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / n, v.y / n, v.z / n};
}

// Nine field values: [term][component], term 0 constant, 1 sine, 2 cosine.
struct Nine {
  cplx f[3][3];
};

Nine slots() {
  Nine n;
  const cplx v[9] = {dataj.fkx, dataj.fky, dataj.fkz, dataj.fsx, dataj.fsy,
                     dataj.fsz, dataj.fcx, dataj.fcy, dataj.fcz};
  for (int t = 0; t < 3; ++t)
    for (int c = 0; c < 3; ++c) n.f[t][c] = v[3 * t + c];
  return n;
}

double norm3(const cplx* v) {
  return std::sqrt(std::norm(v[0]) + std::norm(v[1]) + std::norm(v[2]));
}

double diff3(const cplx* a, const cplx* b) {
  const cplx d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return norm3(d);
}

void load_source(Vec c, Vec d, double s, double a, double rkh) {
  d = unit(d);
  dataj.xcj = c.x;
  dataj.ycj = c.y;
  dataj.zcj = c.z;
  dataj.dxj = d.x;
  dataj.dyj = d.y;
  dataj.dzj = d.z;
  dataj.sj = s;
  dataj.bj = a;
  dataj.rkh = rkh;
  dataj.iexk = 0;
  dataj.kend1_tan2yj.set_int(0);
  dataj.kend2_tan2zj.set_int(0);
}

void free_space() {
  gnd = orv::Gnd{};
  gnd.ignd = 1;
  gnd.igtyp = 0;
  gnd.zsurf = 1.0;
  gnd.frefl = 1.0;
}

void perfect_ground() {
  free_space();
  gnd.ignd = 2;
  gnd.igtyp = 1;
}

void reflection_ground(cplx zsurf) {
  free_space();
  gnd.ignd = 2;
  gnd.igtyp = 0;
  gnd.zsurf = zsurf;
}

Nine e_at(Vec p, double ai = 0.0, int ij = 1) {
  orv::efld(p.x, p.y, p.z, ai, ij);
  return slots();
}

Nine h_at(Vec p, double ai = 0.0) {
  orv::hsfld(p.x, p.y, p.z, ai);
  return slots();
}

// Beyond rkh the segment is one current element at its centre with moment
// sj (constant term) and sin(pi sj)/pi (cosine term); the sine term is 0.
TEST(Efld, FarFormIsCurrentElement) {
  free_space();
  const Vec c{0.1, -0.2, 0.3};
  const Vec d = unit({0.6, 0.0, 0.8});
  const double s = 0.05;
  load_source(c, d, s, 0.001, 0.5);
  const Vec pts[] = {{0.7, 0.1, 0.3}, {-1.0, 0.5, 1.5}, {0.1, -0.2, 3.5}, {2.0, 2.0, -1.0}};
  for (const Vec& p : pts) {
    const Nine e = e_at(p);
    const Vec r{p.x - c.x, p.y - c.y, p.z - c.z};
    const double zp = r.x * d.x + r.y * d.y + r.z * d.z;
    const Vec rv{r.x - zp * d.x, r.y - zp * d.y, r.z - zp * d.z};
    const double rho = std::sqrt(rv.x * rv.x + rv.y * rv.y + rv.z * rv.z);
    cplx ez, er;
    orv::test::element_field(zp, rho, ez, er);
    const cplx ref[3] = {ez * d.x + er * rv.x / rho, ez * d.y + er * rv.y / rho,
                         ez * d.z + er * rv.z / rho};
    const double moment[3] = {s, 0.0, std::sin(M_PI * s) / M_PI};
    for (int t = 0; t < 3; ++t) {
      const cplx want[3] = {moment[t] * ref[0], moment[t] * ref[1], moment[t] * ref[2]};
      // The far form uses eta = 376.73f and pi = 3.141592654 where the
      // reference uses 4.771341189 = eta/(8 pi^2): they agree to 1e-8.
      EXPECT_LE(diff3(e.f[t], want), 1e-7 * s * norm3(ref)) << "term " << t;
    }
  }
}

// The far form is the kernel's limit: on either side of rkh the two agree
// to the element approximation's error, of order (s/r)^2 and (ks)^2/24.
TEST(Efld, ContinuousAtRkh) {
  free_space();
  const double s = 0.04, rkh = 0.8;
  load_source({0.0, 0.0, 0.0}, {0.0, 0.0, 1.0}, s, 0.001, rkh);
  const Vec dirs[] = {{1.0, 0.0, 0.0}, {0.6, 0.0, 0.8}, {0.0, 0.28, 0.96}};
  for (const Vec& u : dirs) {
    const Vec at{rkh * u.x, rkh * u.y, rkh * u.z};
    const double in = 1.0 - 1e-9;
    const Vec below{at.x * in, at.y * in, at.z * in};
    const Nine far = e_at(at);
    const Nine near = e_at(below);
    for (int t : {0, 2}) {
      // (s/r)^2 = 2.5e-3 times a factor of order one.
      EXPECT_LE(diff3(far.f[t], near.f[t]), 5e-3 * norm3(near.f[t])) << "term " << t;
    }
    // The sine term of a short segment is smaller by about k s / 6 at least.
    EXPECT_LE(norm3(near.f[1]), 0.1 * norm3(near.f[0]));
  }
  // r exactly rkh takes the far form: sine slots exactly zero there.
  const Nine on = e_at({rkh, 0.0, 0.0});
  for (int c = 0; c < 3; ++c) EXPECT_EQ(on.f[1][c], cplx(0.0));
}

// Self term: the field at the wire surface of the source's own centre lies
// along the source.
TEST(Efld, SelfTermAlongSource) {
  free_space();
  const Vec d = unit({1.0, -2.0, 2.0});
  load_source({0.3, 0.2, 0.1}, d, 0.08, 0.002, 1e6);
  const Nine e = e_at({0.3, 0.2, 0.1}, 0.002, 0);
  for (int t = 0; t < 3; ++t) {
    const cplx* f = e.f[t];
    const cplx cross[3] = {f[1] * d.z - f[2] * d.y, f[2] * d.x - f[0] * d.z,
                           f[0] * d.y - f[1] * d.x};
    EXPECT_LE(norm3(cross), 1e-14 * norm3(f) + 1e-300) << t;  // rounding of d only
  }
  EXPECT_GT(norm3(e.f[0]), 0.0);
}

// curl E = -j omega mu H, so H = (j / (2 pi eta)) curl E in wavelength
// units: differences of efld against hsfld, free space and over a perfect
// ground. The derivatives are central differences at steps h and 2h
// combined by Richardson extrapolation, truncation error of order
// (h/d)^4 * 100 < 1e-5 at the nearest point d = 0.05.
cplx curl_component(int t, int c, Vec p, double h) {
  // d/dx_i of component j at step h, central.
  auto dd = [&](int i, int j, double step) {
    Vec a = p, b = p;
    (i == 0 ? a.x : i == 1 ? a.y : a.z) += step;
    (i == 0 ? b.x : i == 1 ? b.y : b.z) -= step;
    return (e_at(a).f[t][j] - e_at(b).f[t][j]) / (2.0 * step);
  };
  auto d = [&](int i, int j) { return (4.0 * dd(i, j, h) - dd(i, j, 2.0 * h)) / 3.0; };
  const int i1 = (c + 1) % 3, i2 = (c + 2) % 3;
  return d(i1, i2) - d(i2, i1);
}

TEST(Maxwell, HsfldIsCurlOfEfld) {
  const double eta = double(376.73f);
  const double h = 1e-3;
  const Vec c{0.1, -0.2, 0.35};
  const Vec d = unit({0.3, 0.4, 0.866});
  const Vec offsets[] = {{0.05, 0.0, 0.0}, {0.0, 0.08, 0.03}, {-0.1, 0.1, 0.15},
                         {0.2, -0.25, 0.1}, {0.4, 0.3, -0.1}, {0.0, 0.0, 0.3}};
  const cplx fac = cplx(0.0, 1.0) / (2.0 * M_PI * eta);
  for (int ground = 0; ground < 2; ++ground) {
    if (ground) perfect_ground(); else free_space();
    load_source(c, d, 0.1, 0.001, 1e6);
    for (const Vec& o : offsets) {
      const Vec p{c.x + o.x, c.y + o.y, c.z + o.z};
      const Nine hh = h_at(p);
      for (int t = 0; t < 3; ++t) {
        const cplx curl[3] = {fac * curl_component(t, 0, p, h),
                              fac * curl_component(t, 1, p, h),
                              fac * curl_component(t, 2, p, h)};
        // Sine and cosine: closed forms, truncation only. Constant term:
        // the integrations' error (about 1e-5 of the field at d = 0.05)
        // amplified by d/h = 50 in the differences.
        const double tol = t == 0 ? 1e-3 : 1e-4;
        EXPECT_LE(diff3(curl, hh.f[t]), tol * norm3(hh.f[t]))
            << "ground " << ground << " term " << t << " offset " << o.x << "," << o.y
            << "," << o.z;
      }
    }
  }
}

// Over a perfect ground the tangential E and the normal H vanish on the
// plane z = 0, for near pairs (kernel) and far pairs (far form).
TEST(Ground, PerfectGroundBoundaryConditions) {
  perfect_ground();
  const Vec pts[] = {{0.05, 0.02, 0.0}, {0.3, -0.2, 0.0}, {1.5, 0.7, 0.0}};
  for (double rkh : {1e6, 0.5}) {
    for (const Vec& d : {Vec{0.0, 0.0, 1.0}, Vec{1.0, 0.0, 0.0}, Vec{0.5, 0.3, 0.7}}) {
      load_source({0.0, 0.0, 0.12}, d, 0.06, 0.001, rkh);
      for (const Vec& p : pts) {
        const Nine e = e_at(p);
        const Nine hf = h_at(p);
        for (int t = 0; t < 3; ++t) {
          const double en = norm3(e.f[t]), hn = norm3(hf.f[t]);
          // Image and source give the same kernel values: cancellation to rounding.
          EXPECT_LE(std::abs(e.f[t][0]), 1e-12 * en + 1e-300) << t;
          EXPECT_LE(std::abs(e.f[t][1]), 1e-12 * en + 1e-300) << t;
          EXPECT_LE(std::abs(hf.f[t][2]), 1e-12 * hn + 1e-300) << t;
        }
      }
    }
  }
}

// Two ground models that must equal another one: relative permittivity 1
// (zsurf = 1) makes the reflection-coefficient image vanish (free space);
// zero surface impedance makes it the perfect image.
TEST(Ground, ReflectionCoefficientLimits) {
  const Vec pts[] = {{0.05, 0.02, 0.1}, {0.3, -0.2, 0.4}, {0.0, 0.0, 0.6}, {1.5, 0.7, 0.2}};
  const Vec src{0.0, 0.0, 0.12};
  for (double rkh : {1e6, 0.5}) {
    for (const Vec& d : {Vec{0.0, 0.0, 1.0}, Vec{1.0, 0.0, 0.0}, Vec{0.5, 0.3, 0.7}}) {
      for (const Vec& p : pts) {
        Nine want_e[2], want_h[2], got_e[2], got_h[2];
        free_space();
        load_source(src, d, 0.06, 0.001, rkh);
        want_e[0] = e_at(p);
        want_h[0] = h_at(p);
        perfect_ground();
        want_e[1] = e_at(p);
        want_h[1] = h_at(p);
        reflection_ground(1.0);
        got_e[0] = e_at(p);
        got_h[0] = h_at(p);
        reflection_ground(0.0);
        got_e[1] = e_at(p);
        got_h[1] = h_at(p);
        for (int k = 0; k < 2; ++k) {
          for (int t = 0; t < 3; ++t) {
            // zsurf = 1: the coefficients are rounding residues of
            // cth - sqrt(cth^2); zsurf = 0: exactly 1 and 0.
            EXPECT_LE(diff3(got_e[k].f[t], want_e[k].f[t]),
                      1e-12 * norm3(want_e[k].f[t]) + 1e-300)
                << "model " << k << " term " << t;
            EXPECT_LE(diff3(got_h[k].f[t], want_h[k].f[t]),
                      1e-12 * norm3(want_h[k].f[t]) + 1e-300)
                << "model " << k << " term " << t;
          }
        }
      }
    }
  }
}

void screen(int nwires, double rad, double len) {
  gnd.nscrw = nwires;
  gnd.scrt1 = cplx(0.0, 2367.067 / nwires);
  gnd.scrt2 = rad * nwires;
  gnd.scrlw = len;
  gnd.scrrw = rad;
}

// The radial screen acts only while the specular point lies within its
// length; source and observation both on the plane (specular point 0/0)
// give the finite limit of equal small heights.
TEST(Ground, RadialScreen) {
  const cplx zs = 1.0 / std::sqrt(cplx(10.0, -18.0));  // eps = 10 - j18
  const Vec d = unit({1.0, 0.2, 0.3});
  auto field = [&](Vec src, Vec p, bool with_screen, Nine& e, Nine& hf) {
    reflection_ground(zs);
    if (with_screen) screen(16, 1e-4, 0.3);
    load_source(src, d, 0.05, 0.001, 0.6);
    e = e_at(p);
    hf = h_at(p);
  };
  Nine e0, h0, e1, h1;
  // Specular point at x = 0.5: beyond the screen, no change.
  field({0.0, 0.0, 0.1}, {1.0, 0.0, 0.1}, false, e0, h0);
  field({0.0, 0.0, 0.1}, {1.0, 0.0, 0.1}, true, e1, h1);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(diff3(e0.f[t], e1.f[t]), 0.0);  // the same code path: identical
    EXPECT_EQ(diff3(h0.f[t], h1.f[t]), 0.0);
  }
  // Specular point at x = 0.1: on the screen, the image changes.
  field({0.0, 0.0, 0.1}, {0.2, 0.0, 0.1}, false, e0, h0);
  field({0.0, 0.0, 0.1}, {0.2, 0.0, 0.1}, true, e1, h1);
  EXPECT_GT(diff3(e0.f[0], e1.f[0]), 1e-3 * norm3(e0.f[0]));
  EXPECT_GT(diff3(h0.f[0], h1.f[0]), 1e-3 * norm3(h0.f[0]));
  // Both on the plane: finite, and the limit of equal heights 1e-9. The
  // image nearly cancels the direct field there, so the scale is the free
  // space field.
  Nine el, hl, ef, hf;
  field({0.0, 0.0, 0.0}, {0.1, 0.05, 0.0}, true, e1, h1);
  field({0.0, 0.0, 1e-9}, {0.1, 0.05, 1e-9}, true, el, hl);
  free_space();
  ef = e_at({0.1, 0.05, 0.0});
  hf = h_at({0.1, 0.05, 0.0});
  for (int t = 0; t < 3; ++t) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_TRUE(std::isfinite(e1.f[t][c].real()) && std::isfinite(e1.f[t][c].imag()));
      EXPECT_TRUE(std::isfinite(h1.f[t][c].real()) && std::isfinite(h1.f[t][c].imag()));
    }
    // Heights of 1e-9 at distance 0.1 move the fields by about 1e-8.
    EXPECT_LE(diff3(e1.f[t], el.f[t]), 1e-6 * norm3(ef.f[t])) << t;
    EXPECT_LE(diff3(h1.f[t], hl.f[t]), 1e-6 * norm3(hf.f[t])) << t;
  }
}

// An observation point on the source axis, bare: no magnetic field in free
// space; on the image's axis the direct field stands unchanged.
TEST(Hsfld, OnAxis) {
  free_space();
  load_source({0.0, 0.0, 0.2}, {0.0, 0.0, 1.0}, 0.05, 0.001, 1e6);
  const Nine h = h_at({0.0, 0.0, 0.5});
  for (int t = 0; t < 3; ++t) EXPECT_EQ(norm3(h.f[t]), 0.0);
  // Horizontal source at height 0.2 along x; the point (0.3, 0, -0.2) is on
  // the image's axis (below the plane).
  load_source({0.0, 0.0, 0.2}, {1.0, 0.0, 0.0}, 0.05, 0.001, 1e6);
  const Nine direct = h_at({0.3, 0.0, -0.2});
  perfect_ground();
  const Nine both = h_at({0.3, 0.0, -0.2});
  for (int t = 0; t < 3; ++t) EXPECT_EQ(diff3(direct.f[t], both.f[t]), 0.0);
}

// hsflx against Gauss-Legendre quadrature of the current element's
// azimuthal field, H = (1/4 pi) I rho (1 + jkR) e^{-jkR}/R^3, for points
// alongside, beyond an end, and close to the axis beyond an end (the
// expansion in rho); the field is even (constant, cosine) and odd (sine)
// in the axial coordinate.
TEST(Hsflx, MatchesElementQuadrature) {
  struct Case {
    double s, zp, rho;
  };
  const Case cases[] = {{0.1, 0.0, 0.01},  {0.1, 0.015, 0.048}, {0.1, 0.04, 0.003},
                        {0.1, 0.2, 0.2},   {0.1, 0.2, 1e-5},    {0.3, 0.5, 2e-4},
                        {0.02, 0.011, 0.001}};
  orv::test::GaussLegendre<20> gl;
  for (const Case& c : cases) {
    cplx hk, hs, hc, mk, ms, mc;
    orv::hsflx(c.s, c.rho, c.zp, hk, hs, hc);
    orv::hsflx(c.s, c.rho, -c.zp, mk, ms, mc);
    const int panels = 400;
    const double h = c.s / panels;
    cplx ref[3] = {0.0, 0.0, 0.0};
    for (int p = 0; p < panels; ++p) {
      for (int i = 0; i < 20; ++i) {
        const double zs = -0.5 * c.s + (p + 0.5) * h + 0.5 * h * gl.x[i];
        const double r = std::hypot(c.rho, c.zp - zs);
        const cplx g = c.rho * cplx(1.0, kk * r) * std::exp(cplx(0.0, -kk * r)) /
                       (r * r * r) / (4.0 * M_PI);
        for (int t = 0; t < 3; ++t) ref[t] += 0.5 * h * gl.w[i] * orv::test::current_term(t, zs) * g;
      }
    }
    const cplx got[3] = {hk, hs, hc};
    const double scale = std::abs(ref[0]);
    for (int t = 0; t < 3; ++t) {
      // Constant term: the integrator's 1e-4 per step, a little more summed
      // over the steps of a peaked integrand. Sine and cosine: closed forms
      // with 8 pi = 25.13274123 (1.3e-10 relative) and, near the axis, the
      // neglected rho^2/z^2 < 1e-6 terms.
      const double tol = t == 0 ? 3e-4 : 2e-6;
      EXPECT_LE(std::abs(got[t] - ref[t]), tol * std::max(std::abs(ref[t]), 1e-3 * scale))
          << "term " << t << " s=" << c.s << " zp=" << c.zp << " rho=" << c.rho;
    }
    EXPECT_EQ(mk, hk);
    EXPECT_EQ(mc, hc);
    EXPECT_EQ(ms, -hs);
  }
}

// Straight above the source centre the reflection-coefficient image is the
// perfect image scaled by (1 - zsurf)/(1 + zsurf), every component alike.
TEST(Ground, NormalIncidenceCoefficient) {
  const cplx zs = 1.0 / std::sqrt(cplx(4.0, -3.0));
  const cplx rc = (1.0 - zs) / (1.0 + zs);
  for (const Vec& d : {Vec{0.0, 0.0, 1.0}, Vec{1.0, 0.0, 0.0}, Vec{0.5, 0.3, 0.7}}) {
    for (double rkh : {1e6, 0.1}) {
      free_space();
      load_source({0.2, -0.1, 0.15}, d, 0.05, 0.001, rkh);
      const Vec p{0.2, -0.1, 0.4};
      const Nine f = e_at(p);
      perfect_ground();
      const Nine g = e_at(p);
      reflection_ground(zs);
      const Nine r = e_at(p);
      for (int t = 0; t < 3; ++t) {
        const cplx want[3] = {f.f[t][0] + rc * (g.f[t][0] - f.f[t][0]),
                              f.f[t][1] + rc * (g.f[t][1] - f.f[t][1]),
                              f.f[t][2] + rc * (g.f[t][2] - f.f[t][2])};
        // Same image values, one complex scaling: rounding only.
        EXPECT_LE(diff3(r.f[t], want), 1e-13 * norm3(f.f[t]) + 1e-300) << t;
      }
    }
  }
}

// With the extended kernel efld reads the end conditions from dataj: the
// result is ekscx's, turned into x, y, z.
TEST(Efld, ExtendedKernelUsesEndConditions) {
  free_space();
  const Vec d = unit({0.0, 0.6, 0.8});
  load_source({0.0, 0.0, 0.0}, d, 0.1, 0.004, 1e6);
  dataj.iexk = 1;
  dataj.kend1_tan2yj.set_int(2);
  dataj.kend2_tan2zj.set_int(0);
  // A point at axial 0.03 and radial 0.01 along (1, 0, 0).
  const Nine e = e_at({0.01, 0.03 * d.y, 0.03 * d.z});
  cplx ezs, ers, ezc, erc, ezk, erk;
  orv::ekscx(0.004, 0.1, 0.03, 0.01, kk, 1, 2, 0, ezs, ers, ezc, erc, ezk, erk);
  const cplx want[3][3] = {{erk, ezk * d.y, ezk * d.z},
                           {ers, ezs * d.y, ezs * d.z},
                           {erc, ezc * d.y, ezc * d.z}};
  for (int t = 0; t < 3; ++t)
    EXPECT_LE(diff3(e.f[t], want[t]), 1e-12 * norm3(want[t])) << t;  // rounding of the geometry
  dataj.kend1_tan2yj.set_int(0);
  const Nine e0 = e_at({0.01, 0.03 * d.y, 0.03 * d.z});
  EXPECT_GT(diff3(e0.f[1], e.f[1]), 1e-6 * norm3(e.f[1]));  // end 1's form matters
}

// The Sommerfeld branch hands the observation point and the method to the
// ground-field routines through incom.
TEST(Efld, SommerfeldHandOff) {
  free_space();
  gnd.ignd = 2;
  gnd.igtyp = 2;
  gnd.frefl = cplx(0.8, -0.1);
  // Horizontal source near the ground, point within the integration range.
  load_source({0.0, 0.0, 0.1}, {0.6, 0.8, 0.0}, 0.05, 0.001, 1e6);
  orv::efld(0.2, 0.1, 0.15, 0.001, 1);
  EXPECT_EQ(orv::incom.igmode, 1);
  EXPECT_NEAR(orv::incom.hdir, 1.0, 1e-15);
  EXPECT_NEAR(orv::incom.hdirx, 0.6, 1e-15);
  EXPECT_NEAR(orv::incom.hdiry, 0.8, 1e-15);
  // Moved by ai at right angles to the image axis and the line from the
  // image centre, towards positive z.
  const double dx = orv::incom.xobs - 0.2, dy = orv::incom.yobs - 0.1,
               dz = orv::incom.zobs - 0.15;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 0.001, 1e-15);
  EXPECT_GE(dz, 0.0);
  EXPECT_NEAR(dx * 0.6 + dy * 0.8, 0.0, 1e-15);
  // Vertical source, far point: one ground-wave evaluation, direction (1, 0).
  load_source({0.0, 0.0, 0.1}, {0.0, 0.0, 1.0}, 0.05, 0.001, 1e6);
  orv::efld(1.2, 0.0, 0.3, 0.0, 1);
  EXPECT_EQ(orv::incom.igmode, 2);
  EXPECT_EQ(orv::incom.hdir, 0.0);
  EXPECT_EQ(orv::incom.hdirx, 1.0);
  EXPECT_EQ(orv::incom.hdiry, 0.0);
}

}  // namespace

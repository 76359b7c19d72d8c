// The Sommerfeld integrals of evlua against an independent quadrature of
// the same six integrands (saoa) along a different contour: composite
// Gauss-Legendre over other straight pieces and rays, with no Romberg
// steps, no Shanks transform and no bends. Points cover both forms, the
// split first piece of the Bessel form, the single path and the path
// around the branch cut at kg, the ground surface (z = 0), the vertical
// (rho = 1e-8), a lossless ground, and both sides of each switch.
// Then the six integrands against their formulas, and the warnings of
// rom1 and gshank on standard output.
#include "ground/sommerfeld_integrals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <string>
#include <vector>

#include "ground/bessel.h"
#include "ground/sommerfeld_grid.h"
#include "support/field_reference.h"
#include "support/report_text.h"

namespace orv {
namespace {

using test::lines_of;

constexpr int nint = 6;
constexpr double k0 = 6.2831854820251465;

struct Ground {
  double epr, sig;  // at 10 MHz
};
constexpr Ground g_dry{4.0, 0.001}, g_wet{10.0, 0.01}, g_sea{80.0, 5.0}, g_lossless{4.0, 0.0};

// The grid generator's set-up of evlcom for this ground (the grids it
// fills are not used here).
void use_ground(const Ground& g) {
  static Ground current{-1.0, -1.0};
  if (current.epr == g.epr && current.sig == g.sig) return;
  pildu(10.0, g.epr, g.sig);
  current = g;
}

double norm1(cplx x) { return std::fabs(x.real()) + std::fabs(x.imag()); }

// Adds the integral of the six integrands along the straight piece a -> b
// (16-point Gauss-Legendre on panels no longer than h).
void add_piece(cplx a, cplx b, double h, cplx* sum) {
  static const test::GaussLegendre<16> gl;
  const int panels = int(std::ceil(std::abs(b - a) / h));
  cntour.cpa = a;
  cntour.cpb = b;
  const double dt = 1.0 / panels;
  for (int p = 0; p < panels; ++p) {
    for (int i = 0; i < 16; ++i) {
      cplx f[nint];
      saoa((p + 0.5 + 0.5 * gl.x[i]) * dt, f);
      for (int k = 0; k < nint; ++k) sum[k] += 0.5 * dt * gl.w[i] * f[k];
    }
  }
}

// Adds the integral along the ray a + s u (|u| = 1), s from 0 to infinity:
// panels growing from 0.05 by 5 per cent up to hmax, until ten panels in a
// row add less than 1e-14 of the running sum.
void add_ray(cplx a, cplx u, double hmax, cplx* sum) {
  double s = 0.0, h = 0.05;
  int quiet = 0;
  for (int n = 0; n < 200000 && quiet < 10; ++n) {
    cplx part[nint] = {};
    add_piece(a + s * u, a + (s + h) * u, h, part);
    double pn = 0.0, sn = 0.0;
    for (int k = 0; k < nint; ++k) {
      sum[k] += part[k];
      pn = std::fmax(pn, norm1(part[k]));
      sn = std::fmax(sn, norm1(sum[k]));
    }
    quiet = pn < 1e-14 * sn ? quiet + 1 : 0;
    s += h;
    h = std::fmin(1.05 * h, hmax);
  }
}

struct Fields {
  cplx erv, ezv, erh, eph;
};

// The four components from the six integrals, as evlua combines them.
Fields combine(cplx* ans) {
  const Evlcom& e = evlcom;
  ans[5] = e.kg * ans[5];
  return {std::conj(e.kg2 * ans[2]), std::conj(e.kg2 * (ans[1] + e.k02 * ans[4])),
          std::conj(e.k02 * (ans[0] + ans[5])), -std::conj(e.k02 * (ans[3] + ans[5]))};
}

// The reference contour. Bessel form (z >= 2 rho): from 0 straight to
// (2 - 0.5j)/max(z, rho), then parallel to the real axis; the open fourth
// quadrant holds no branch cut of either root. Hankel form: in from
// infinity along (-1 + 2j) to 0.5j k0, across the real axis between 0 and
// k0 to (0.5 - 0.3j) k0 and (1.1 - 0.3j) k0, to kg + (1 - 1j), and out
// along (1 + j); the cuts run up from k0 and kg and left from -k0 and -kg,
// so this contour and evlua's enclose none of them, and the integrands
// decay along both rays for any rho > 0.
Fields reference(double rho, double z) {
  Evlcom& e = evlcom;
  e.rhopt = rho;
  e.zsum = z;
  cplx sum[nint] = {};
  const double del = std::fmax(z, rho);
  // A quarter of the decay length of the integrands along the rays.
  const double hmax = 0.25 / del;
  if (z >= 2.0 * rho) {
    e.ihank = 0;
    const cplx p(2.0 / del, -0.5 / del);
    add_piece(0.0, p, 0.05, sum);
    add_ray(p, 1.0, hmax, sum);
  } else {
    e.ihank = 1;
    const cplx p1(0.0, 0.5 * k0), p2(0.5 * k0, -0.3 * k0), p3(1.1 * k0, -0.3 * k0);
    const cplx p4 = e.kg + cplx(1.0, -1.0);
    cplx in[nint] = {};
    add_ray(p1, cplx(-1.0, 2.0) / std::sqrt(5.0), hmax, in);
    for (int k = 0; k < nint; ++k) sum[k] = -in[k];
    add_piece(p1, p2, 0.05, sum);
    add_piece(p2, p3, 0.05, sum);
    add_piece(p3, p4, 0.05, sum);
    add_ray(p4, cplx(1.0, 1.0) / std::sqrt(2.0), hmax, sum);
  }
  return combine(sum);
}

Fields integrated(double rho, double z) {
  evlcom.rhopt = rho;
  evlcom.zsum = z;
  Fields f;
  evlua(f.erv, f.ezv, f.erh, f.eph);
  return f;
}

// Each component within 1e-3 of the reference, relative to the largest of
// the four (a component can vanish, as ERV does at the vertical): the
// Romberg and Shanks tests accept at 1e-4 per step and per interval pair,
// summed over a few pieces and some 20 intervals.
void expect_close(const Fields& got, const Fields& want, double tol, const char* what) {
  const cplx g[4] = {got.erv, got.ezv, got.erh, got.eph};
  const cplx w[4] = {want.erv, want.ezv, want.erh, want.eph};
  double scale = 0.0;
  for (const cplx& v : w) scale = std::fmax(scale, std::abs(v));
  ASSERT_GT(scale, 0.0) << what;
  const char* names[4] = {"ERV", "EZV", "ERH", "EPH"};
  for (int k = 0; k < 4; ++k)
    EXPECT_LE(std::abs(g[k] - w[k]), tol * scale)
        << what << " " << names[k] << ": " << g[k] << " against " << w[k] << " (scale " << scale
        << ", relative " << std::abs(g[k] - w[k]) / scale << ")";
}

struct Point {
  const char* what;
  Ground ground;
  double rho, z;
  int ihank;  // the form evlua must choose: 0 Bessel, 1 Hankel
};

const Point points[] = {
    {"Bessel form at the vertical", g_dry, 1e-8, 0.02, 0},
    {"Bessel form", g_dry, 0.05, 0.5, 0},
    {"Bessel form over sea water", g_sea, 1e-8, 0.3, 0},
    {"Bessel form, first piece split (1/z > 100 |kg|)", g_dry, 1e-4, 5e-4, 0},
    {"Bessel form at z = 2 rho", g_wet, 0.1, 0.2, 0},
    {"Hankel form just below z = 2 rho", g_wet, 0.1, 0.2 * (1.0 - 1e-9), 1},
    {"Hankel form, single path", g_dry, 0.3, 0.1, 1},
    {"Hankel form, single path, on the surface", g_dry, 0.5, 0.0, 1},
    {"Hankel form, single path, wet ground", g_wet, 0.05, 0.01, 1},
    {"Hankel form around the cut", g_sea, 0.3, 0.05, 1},
    {"Hankel form around the cut, on the surface", g_sea, 1.0, 0.0, 1},
    // Over sea water at rho = 0.3 the path choice switches at z = 0.208934
    // (where q = 4 rho / z): below it the path goes around the cut.
    {"Hankel form around the cut, next to the switch", g_sea, 0.3, 0.208934 * (1.0 - 1e-5), 1},
    {"Hankel form single path, next to the switch", g_sea, 0.3, 0.208934 * (1.0 + 1e-5), 1},
    {"lossless ground, Hankel form", g_lossless, 0.2, 0.05, 1},
    {"lossless ground, Bessel form", g_lossless, 0.05, 0.2, 0},
};

TEST(Evlua, AgainstQuadratureAlongAnotherContour) {
  for (const Point& p : points) {
    use_ground(p.ground);
    const Fields want = reference(p.rho, p.z);
    const Fields got = integrated(p.rho, p.z);
    EXPECT_EQ(evlcom.ihank, p.ihank) << p.what;
    expect_close(got, want, 1e-3, p.what);
  }
}

// The two switches of evlua (Bessel form up to z = 2 rho, and the path
// around the cut against the single path) change the contour, not the
// integral: the values on the two sides agree to the integration's 1e-3.
TEST(Evlua, ContinuousAcrossTheFormAndPathSwitches) {
  struct Pair {
    Ground ground;
    double rho, z_lo, z_hi;
  };
  const Pair pairs[] = {
      {g_wet, 0.1, 0.2 * (1.0 - 1e-9), 0.2},
      {g_dry, 0.4, 0.8 * (1.0 - 1e-9), 0.8},
      {g_sea, 0.3, 0.208934 * (1.0 - 1e-5), 0.208934 * (1.0 + 1e-5)},
      {g_sea, 1.0, 0.696446 * (1.0 - 1e-5), 0.696446 * (1.0 + 1e-5)},
  };
  for (const Pair& p : pairs) {
    use_ground(p.ground);
    expect_close(integrated(p.rho, p.z_lo), integrated(p.rho, p.z_hi), 1e-3, "switch");
  }
}

// The six integrands at points where no sheet or expansion rule applies
// (the plain principal roots, gamma2 - gamma1 taken directly), evaluated
// here from their formulas in the order they are written:
//   den2 = krat dgam / (g2 (k0^2 g1 + kg^2 g2)), den1 = 1/(g1 + g2) - krat/g2,
//   com = lambda lambda' exp(-g2 z); f6 = com b0 den1/kg; com = com den2;
//   f1 = -com lambda (b0'/rho + lambda b0), f4 = com lambda (b0'/rho),
//   f2 = com (g2^2) b0, f3 = -rho g2 f4, f5 = com b0.
// Identical bits expected: the same operations in the same order on the
// same platform functions.
TEST(Saoa, IntegrandsFollowTheirFormulasInOrder) {
  use_ground(g_dry);
  Evlcom& e = evlcom;
  struct At {
    int ihank;
    double rho, z;
    cplx a, b;  // the piece
    double t;
  };
  const At at[] = {
      {1, 0.3, 0.1, cplx(0.6 * k0, -0.2 * k0), cplx(1.02 * k0, -0.2 * k0), 0.3},
      {1, 0.5, 0.0, cplx(0.6 * k0, -0.2 * k0), cplx(1.02 * k0, -0.2 * k0), 0.7},
      {1, 0.05, 0.02, cplx(0.0, 0.4 * k0), cplx(0.6 * k0, -0.2 * k0), 0.8},
      {0, 0.05, 0.5, cplx(0.0), cplx(2.0, -2.0), 0.6},
      {0, 1e-8, 0.2, cplx(0.0), cplx(5.0, -5.0), 0.9},
  };
  for (const At& p : at) {
    e.ihank = p.ihank;
    e.rhopt = p.rho;
    e.zsum = p.z;
    cntour.cpa = p.a;
    cntour.cpb = p.b;
    cplx got[nint];
    saoa(p.t, got);

    const cplx dl = p.b - p.a;
    const cplx l = p.a + dl * p.t;
    ASSERT_LT(std::norm(l), e.kgmag2);
    cplx b0, b0p, g1, g2;
    if (p.ihank == 0) {
      bessel(l * p.rho, b0, b0p);
      b0 = 2.0 * b0;
      b0p = 2.0 * b0p;
      g1 = std::sqrt(l * l - e.kg2);
      g2 = std::sqrt(l * l - e.k02);
      ASSERT_NE(g1.real(), 0.0);
      ASSERT_NE(g2.real(), 0.0);
    } else {
      hankel(l * p.rho, b0, b0p);
      const cplx d1 = l - e.kg, d2 = l - e.k0;
      ASSERT_FALSE(d1.real() < 0.0 && d1.imag() >= 0.0);
      ASSERT_FALSE(d2.real() < 0.0 && d2.imag() >= 0.0);
      g1 = std::sqrt(l + e.kg) * std::sqrt(d1);
      g2 = std::sqrt(l + e.k0) * std::sqrt(d2);
    }
    const cplx dgam = g2 - g1;
    const cplx den2 = e.krat * dgam / (g2 * (e.k02 * g1 + e.kg2 * g2));
    const cplx den1 = 1.0 / (g1 + g2) - e.krat / g2;
    cplx com = l * dl * std::exp(-g2 * p.z);
    cplx want[nint];
    want[5] = com * b0 * den1 / e.kg;
    com = com * den2;
    const cplx bpr = b0p / p.rho;
    want[0] = -com * l * (bpr + l * b0);
    want[3] = com * l * bpr;
    want[1] = com * (g2 * g2) * b0;
    want[2] = -p.rho * g2 * want[3];
    want[4] = com * b0;
    for (int k = 0; k < nint; ++k)
      EXPECT_EQ(got[k], want[k]) << std::setprecision(17) << "form " << p.ihank << " at lambda "
                                 << l << ", integrand " << k + 1 << " off by " << got[k] - want[k];
  }
}

// A field of 1PE12.5 as the warnings print it (two-digit exponents here).
std::string e12(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%12.5E", v);
  return b;
}

// A horizontal piece at Im lambda = 0.5 from 0.5 k0 to 1.5 k0 crosses the
// cut of gamma2 that the Hankel form places on Re lambda = k0 (the root is
// negated to its left): the integrands jump at t = 1/2. The step ending
// there, [1/2 - 2^-17, 1/2] at the finest 131072 steps, never passes; it is
// accepted with the warning on standard output: the contour point at the
// start of the step, then u, dz, cpa, cpb, then g1..g5 of each integrand,
// the samples at u, u + dz/4, u + dz/2, u + 3dz/4, u + dz.
TEST(Rom1, StepSizeLimitedWarning) {
  use_ground(g_dry);
  Evlcom& e = evlcom;
  e.ihank = 1;
  e.rhopt = 0.3;
  e.zsum = 0.1;
  const cplx a(0.5 * k0, 0.5), b(1.5 * k0, 0.5);
  cntour.cpa = a;
  cntour.cpb = b;
  cplx r[nint];
  ::testing::internal::CaptureStdout();
  rom1(nint, r, 2);
  std::fflush(stdout);
  const std::vector<std::string> got = lines_of(::testing::internal::GetCapturedStdout());

  const double dz = 1.0 / 131072.0, u = 0.5 - dz;
  const cplx lam = a + (b - a) * u;
  std::vector<std::string> want = {
      " ROM1 -- STEP SIZE LIMITED AT LAMBDA =" + e12(lam.real()) + e12(lam.imag()),
      " " + e12(u) + e12(dz) + e12(a.real()) + e12(a.imag()) + e12(b.real()) + e12(b.imag())};
  cplx g[5][nint];
  for (int s = 0; s < 5; ++s) saoa(u + dz * 0.25 * s, g[s]);
  for (int k = 0; k < nint; ++k) {
    std::string l = " ";
    for (int s = 0; s < 5; ++s) l += e12(g[s][k].real()) + e12(g[s][k].imag());
    want.push_back(l);
  }
  EXPECT_EQ(got, want);
}

// Once per call: a piece at Im lambda = 3 from 0.5 k0 to 3 k0 also crosses
// the cut of gamma1 above kg (Im kg = 2.8 for this ground), and still one
// warning of eight lines is written.
TEST(Rom1, WarnsOncePerCall) {
  use_ground(g_dry);
  evlcom.ihank = 1;
  evlcom.rhopt = 0.3;
  evlcom.zsum = 0.1;
  ASSERT_LT(evlcom.kg.imag(), 3.0);
  ASSERT_LT(evlcom.kg.real(), 3.0 * k0);
  cntour.cpa = cplx(0.5 * k0, 3.0);
  cntour.cpb = cplx(3.0 * k0, 3.0);
  cplx r[nint];
  ::testing::internal::CaptureStdout();
  rom1(nint, r, 2);
  std::fflush(stdout);
  const std::vector<std::string> got = lines_of(::testing::internal::GetCapturedStdout());
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got[0].substr(0, 38), " ROM1 -- STEP SIZE LIMITED AT LAMBDA =");
}

// A ray straight down from 0.5 k0 - 0.5j in the Hankel form: H0(lambda rho)
// grows as exp(rho |Im lambda|) and the partial sums do not settle within
// 20 interval pairs. The warning on standard output, then one line per
// integral with q1 and q2 of the last column, whose mean is returned (to
// the 6 printed digits: 1e-5 of the larger of the two).
TEST(Gshank, NoConvergenceWarning) {
  use_ground(g_dry);
  evlcom.ihank = 1;
  evlcom.rhopt = 0.3;
  evlcom.zsum = 0.1;
  const cplx base[nint] = {};
  cplx r[nint];
  ::testing::internal::CaptureStdout();
  gshank(cplx(0.5 * k0, -0.5), cplx(0.0, -0.5), r, nint, base, 0, 0.0, 0.0);
  std::fflush(stdout);
  const std::vector<std::string> got = lines_of(::testing::internal::GetCapturedStdout());
  ASSERT_EQ(got.size(), 1u + nint);
  EXPECT_EQ(got[0], " **** NO CONVERGENCE IN SUBROUTINE GSHANK ****");
  for (int k = 0; k < nint; ++k) {
    ASSERT_EQ(got[k + 1].size(), 1u + 4 * 12) << got[k + 1];
    EXPECT_EQ(got[k + 1][0], ' ');
    double q[4];
    for (int f = 0; f < 4; ++f) q[f] = std::stod(got[k + 1].substr(1 + 12 * f, 12));
    const double size = std::fmax(std::hypot(q[0], q[1]), std::hypot(q[2], q[3]));
    EXPECT_NEAR(r[k].real(), 0.5 * (q[0] + q[2]), 1e-5 * size) << got[k + 1];
    EXPECT_NEAR(r[k].imag(), 0.5 * (q[1] + q[3]), 1e-5 * size) << got[k + 1];
  }
}

}  // namespace
}  // namespace orv

// The Sommerfeld integrals of evlua against an independent quadrature of
// the same six integrands (saoa) along a different contour: composite
// Gauss-Legendre over other straight pieces and rays, with no Romberg
// steps, no Shanks transform and no bends. Points cover both forms, the
// split first piece of the Bessel form, the single path and the path
// around the branch cut at kg, the ground surface (z = 0), the vertical
// (rho = 1e-8), a lossless ground, and both sides of each switch.
// Then the six integrands against high-precision values, the grid bits
// that guard the order of one product, and the warnings of rom1 and gshank
// on standard output.
#include "ground/sommerfeld_integrals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <string>
#include <vector>

#include "common/blocks.h"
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

// The six integrands against values computed independently with mpmath
// 1.3.0 at 40 decimal digits (tests/ground/saoa_reference.py, not run by the
// suite), rounded to 17 digits: the integrands of the Sommerfeld integrals
// from their formulas, with mpmath's besselj and hankel1 and its principal
// square roots on the sheets the two forms keep, for the ground that
// pildu(10 MHz, epr 4, sigma 0.001) sets up. The reference takes gamma2 -
// gamma1 exactly everywhere; far out on the contour (|lambda|^2 >= 100
// |kg|^2) the system uses its expansion in 1/lambda with the sign of the
// sheet, so those rows check the expansion and its sign as well.
//
// Tolerance, 1e-6 of each integrand's own size: bessel and hankel stop
// their series at the first term below 1e-6 (their own test
// allows 2e-6 of the size of the terms), and every integrand is one of them
// times elementary factors; at these arguments (|lambda rho| below 3, where
// the functions are not small against their terms) all come within 1.1e-7
// of the reference. Where the expansion stands in for gamma2 - gamma1, its
// first dropped term, 5 (kg^8 - k0^8) / (128 lambda^7), is below 1e-7 of
// the difference at these points. A wrong sign, factor or power in a
// formula is off by far more.
TEST(Saoa, IntegrandsAgainstHighPrecisionValues) {
  use_ground(g_dry);
  Evlcom& e = evlcom;
  // The reference's input: kg^2 as pildu stores it, to its 17 digits.
  const cplx kg2(157.91367920612629, 70.966435044826554);
  ASSERT_LE(std::abs(e.kg2 - kg2), 1e-15 * std::abs(kg2));
  struct At {
    int ihank;
    double rho, z;
    cplx a, b;  // the piece
    double t;
    int expanded;  // 1 where |lambda|^2 >= 100 |kg|^2
    cplx f[nint];
  };
  const At at[] = {
      // Hankel form, beyond both branch points; lambda = (4.5615927 - 1.2566371j)
      {1, 0.3, 0.1, cplx(0.6 * k0, -0.2 * k0), cplx(1.02 * k0, -0.2 * k0), 0.3, 0,
       {{-1.0424159563272156e-2, 4.5894558255862384e-2},
        {-2.7742663517579499e-2, 5.169844308620155e-2},
        {-1.7591472284297493e-2, 5.5857883495633161e-2},
        {4.0421565864852474e-2, 1.9220647919592592e-3},
        {-5.7113298742351058e-5, -2.520745932443894e-3},
        {-1.5643603206556203e-2, 1.1834178052924923e-2}}},
      // Hankel form on the surface (z = 0); lambda = (5.6171678 - 1.2566371j)
      {1, 0.5, 0.0, cplx(0.6 * k0, -0.2 * k0), cplx(1.02 * k0, -0.2 * k0), 0.7, 0,
       {{-6.354352784499594e-2, 1.2128775966409801e-1},
        {-7.6075429693442622e-2, 1.6100114740329382e-3},
        {-8.9359488026253054e-2, 5.5627425836526997e-2},
        {4.4160491767094674e-2, 2.5571098102559155e-2},
        {2.4179910505850733e-3, -3.7607601820711738e-3},
        {-2.5803561420688443e-2, -1.6012265268966981e-2}}},
      // Hankel form, first piece, below the real axis; lambda = (3.015929 - 0.50265484j)
      {1, 0.05, 0.02, cplx(0.0, 0.4 * k0), cplx(0.6 * k0, -0.2 * k0), 0.8, 0,
       {{-2.0688701815972894e-1, 6.7279307688015495e-1},
        {1.3171912435968242e-1, -6.1979258227942083e-2},
        {1.9255176715860778e-1, 7.4899094387975964e-2},
        {2.3543456365800268e-1, -7.0654544039581226e-1},
        {-4.0596019461685392e-3, 2.4249101718069643e-3},
        {4.5671663154089833e-2, -8.0330991930669362e-3}}},
      // Bessel form; lambda = (1.2 - 1.2j)
      {0, 0.05, 0.5, cplx(0.0), cplx(2.0, -2.0), 0.6, 0,
       {{6.0473662643527442e-4, 1.5223203039181909e-3},
        {-4.2932488838408173e-2, 1.3573182810011448e-2},
        {-4.8518118332380544e-4, 1.7355009869819003e-4},
        {6.0747450488074607e-4, 1.5212260284951439e-3},
        {1.0567869209768525e-3, -4.209066428180627e-4},
        {-1.50779144389139e-2, 1.2171253789184605e-3}}},
      // Bessel form at the vertical (rho = 1e-8); lambda = (4.5 - 4.5j)
      {0, 1e-08, 0.2, cplx(0.0), cplx(5.0, -5.0), 0.9, 0,
       {{1.5506279299992135e-2, -8.9770487599987761e-2},
        {1.4399963869683071e-1, 2.0977126674392056e-1},
        {5.767520729881138e-9, 3.6978574693739122e-9},
        {1.5506279299992044e-2, -8.9770487599987777e-2},
        {-4.4331104987648279e-3, -7.6574218765393029e-4},
        {3.2828150765744138e-2, 9.2257734011406877e-2}}},
      // Bessel form far out below the axis: expansion, sign +; lambda = (150.0 - 2.0j)
      {0, 0.01, 0.01, cplx(100.0, -2.0), cplx(200.0, -2.0), 0.5, 1,
       {{-3.8856244248474683e-1, 2.7946253481293415e-2},
        {1.4127191395672651, -1.5264859923722539e-1},
        {1.5361168200956022, -2.0774283760209705e-1},
        {-1.0266456414184834, 1.2490420065429793e-1},
        {6.3045693026158273e-5, -5.1130440220437582e-6},
        {5.7378228797829665e-1, 1.5044723342335487e-2}}},
      // Hankel form far out beyond Re kg: expansion, sign +; lambda = (140.0 + 10.0j)
      {1, 0.02, 0.01, cplx(140.0, 0.0), cplx(140.0, 20.0), 0.5, 1,
       {{1.0874077662132838e-1, 5.6830172766594675e-2},
        {-1.1772186987074892e-1, -1.3819262799431878e-2},
        {-3.4399425037423343e-2, 1.1848150280165156e-1},
        {9.2190168808086974e-3, -4.3017108336987886e-2},
        {-6.0266756517678169e-6, 1.5700653309451785e-7},
        {-4.6384413216308073e-2, -1.1875035374456321e-2}}},
      // Hankel form far out, left of k0, above: expansion, sign -; lambda = (-80.0 + 150.0j)
      {1, 0.005, 0.01, cplx(-80.0, 100.0), cplx(-80.0, 200.0), 0.5, 1,
       {{2.5248622145871462, 8.9743392805308775e-1},
        {-7.580119255819907e-1, -6.9881857830500308e-1},
        {8.5562331081566315e-1, -1.2478086933107903},
        {-1.7682192279028922, -1.9828905169747447e-1},
        {3.4675625433305645e-5, -8.2652257170013796e-6},
        {-2.6557083856735976e-1, -3.2059241351183409e-1}}},
      // Hankel form far out, k0 < Re < Re kg, above: plain difference; lambda = (10.0 + 150.0j)
      {1, 0.005, 0.01, cplx(10.0, 100.0), cplx(10.0, 200.0), 0.5, 1,
       {{-4.8159387126029263e+3, -4.5762246234305398e+3},
        {1.6595660011496539e+3, 1.4009250726666893e+3},
        {2.2278512031252415e+3, -2.5300230920663097e+3},
        {3.1589174383307306e+3, 3.1781044505740912e+3},
        {-6.4458681230182155e-2, -7.1048938238705136e-2},
        {5.8836898350807285e+2, 6.4998198166734545e+2}}},
  };
  for (const At& p : at) {
    e.ihank = p.ihank;
    e.rhopt = p.rho;
    e.zsum = p.z;
    cntour.cpa = p.a;
    cntour.cpb = p.b;
    const cplx l = p.a + (p.b - p.a) * p.t;
    ASSERT_EQ(std::norm(l) >= e.kgmag2, p.expanded == 1) << "lambda " << l;
    cplx got[nint];
    saoa(p.t, got);
    for (int k = 0; k < nint; ++k) {
      const double size = std::abs(p.f[k]);
      ASSERT_GT(size, 0.0);
      EXPECT_LE(std::abs(got[k] - p.f[k]), 1e-6 * size)
          << std::setprecision(17) << "form " << p.ihank << " at lambda " << l << ", integrand "
          << k + 1 << ": " << got[k] << " against " << p.f[k] << ", relative "
          << std::abs(got[k] - p.f[k]) / size;
    }
  }
}

// The second integrand is formed as com (gamma2^2) b0, the square first.
// Both orders are equally accurate, but they differ in the last bits, and
// the Romberg steps carry such a difference into the integrated field of
// nearly every grid point of the EZV component; the stored-model file
// holds the grids as they are. These are grid values for the ground of
// the table above as the system stores them (hexadecimal, exact); the
// order (com gamma2) gamma2 b0 changes each of them. Exact comparison is
// the point: any other rounding writes other bytes.
TEST(Saoa, SecondIntegrandOrderShowsInTheStoredGrids) {
  use_ground(g_dry);
  struct Entry {
    const char* what;
    cplx got, want;
  } entries[] = {
      {"grd1 EZV R 0 theta 1", ggrid.grd1[1][0][1],
       cplx(-0x1.6e38b21ddc3b2p+5, -0x1.66ae598963ae4p+6)},
      {"grd2 EZV R 0 theta 2", ggrid.grd2[1][0][2],
       cplx(-0x1.47761ba45b3a4p+7, 0x1.3e85f2785a728p+6)},
      {"grd3 EZV R 0 theta 1", ggrid.grd3[1][0][1],
       cplx(-0x1.6cd6d9e853d84p+6, 0x1.239fb56e7ee98p+5)},
  };
  for (const Entry& g : entries)
    EXPECT_EQ(g.got, g.want) << std::hexfloat << g.what << ": " << g.got;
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

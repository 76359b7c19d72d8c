// The solution end to end in process (fill, factor, excitation, network
// solution, coefficients) against physical laws and closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "control/solution_tables.h"
#include "fields/far_field.h"
#include "matrix/segment_efield.h"
#include "solution/solve_fixture.h"

namespace orv {
namespace {

using namespace test;
constexpr double kPi = 3.14159265358979323846;
struct cplx3 {
  cplx x, y, z;
};

cplx centre_impedance(int n, double length) {
  straight_dipole(n, length, 0.001);
  fill_and_factor();
  drive((n + 1) / 2);
  return netcx.zdrv;
}

TEST(SolutionPhysics, HalfWaveDipoleImpedanceConverges) {
  const int ns[] = {11, 21, 41, 81};
  cplx z[4];
  for (int k = 0; k < 4; ++k) {
    z[k] = centre_impedance(ns[k], 0.5);
    std::printf("N=%d Z=%.4f%+.4fj\n", ns[k], z[k].real(), z[k].imag());
    EXPECT_GT(z[k].real(), 70.0);
    EXPECT_LT(z[k].real(), 90.0);
  }
  for (int k = 2; k < 4; ++k)
    EXPECT_LT(std::abs(z[k] - z[k - 1]), std::abs(z[k - 1] - z[k - 2])) << "N=" << ns[k];
  // Resonance lies between 0.46 and 0.50 wavelengths.
  EXPECT_LT(centre_impedance(41, 0.46).imag(), 0.0);
  EXPECT_GT(centre_impedance(41, 0.50).imag(), 0.0);
}

// Radiated power from the far field over the sphere (E in V/m at r = 1 m
// with wlam = 1: P = integral of |E|^2 / (2 eta0) over the solid angle).
double radiated_power() {
  const int nt = 90, np = 4;  // a z-directed wire radiates independently of phi
  double p = 0.0;
  for (int i = 0; i < nt; ++i) {
    const double th = (i + 0.5) * kPi / nt;
    for (int j = 0; j < np; ++j) {
      cplx eth, eph;
      ffld(th, 2 * kPi * j / np, eth, eph);
      p += (std::norm(eth) + std::norm(eph)) * std::sin(th) * (kPi / nt) * (2 * kPi / np);
    }
  }
  return p / (2 * 376.730313668);
}

TEST(SolutionPhysics, PowerBudgetBalances) {
  for (bool lossy : {false, true}) {
    const int n = 21;
    straight_dipole(n, 0.5, 0.001);
    if (lossy) {
      zload.nldcrd = 1;
      for (int i = 1; i <= n; ++i) {
        // finite conductivity everywhere, plus lumped resistors on two segments
        const double r = 0.4 + (i == 5 || i == 15 ? 20.0 : 0.0);
        zload.zseg[i] = cplx(r, 0.3) / data.seglen[i];
      }
    }
    fill_and_factor();
    drive(11);
    const PrintSelect pt{-1, 0, 0, 0}, pq{-1, 0, 0, 0};
    current_tables(pt, pq, 1, 0, 0, 0);
    double loss = 0.0;
    for (int i = 1; i <= n; ++i)
      loss += 0.5 * (zload.zseg[i].real() * data.seglen[i]) * std::norm(crnt.curvec[i]);
    // The load loss is the sum of 0.5 R |I|^2: same sum, other order.
    EXPECT_NEAR(fpat.pwstr, loss, 1e-12 * netcx.pwin);
    const double prad = radiated_power();
    std::printf("lossy=%d pin=%.6e prad=%.6e loss=%.6e\n", lossy, netcx.pwin, prad, loss);
    // 1e-2: the point-matched solution conserves power only to the accuracy
    // of the current (about a per cent at 21 segments); the sphere quadrature
    // is far better than that.
    EXPECT_LT(std::abs(netcx.pwin - (prad + loss)) / netcx.pwin, 1e-2);
    if (lossy) {
      EXPECT_GT(loss, 0.05 * netcx.pwin);
    }
  }
}

// Y12 = Y21 between two ports of unequal segment lengths.
TEST(SolutionPhysics, MutualAdmittancesAreReciprocal) {
  reset_structure();
  save.fmhz = cvel;
  // two parallel wires, 7 and 9 segments, of unequal segment lengths
  for (int i = 1; i <= 7; ++i) add_segment(0, 0, -0.21 + (i - 0.5) * 0.06, 0, 0, 1, 0.06, 0.002, 1);
  for (int i = 1; i <= 9; ++i)
    add_segment(0.25, 0.1, -0.225 + (i - 0.5) * 0.05, 0, 0, 1, 0.05, 0.001, 2);
  for (int i = 1; i <= 16; ++i) {
    const bool first = i == 1 || i == 8, last = i == 7 || i == 16;
    data.iend1[i] = first ? 0 : i - 1;
    data.iend2[i] = last ? 0 : i + 1;
  }
  fill_and_factor();
  drive(4);
  const cplx y21 = crnt.curvec[12] * data.wlam;
  drive(12);
  const cplx y12 = crnt.curvec[4] * data.wlam;
  std::printf("Y12=%g%+gj Y21=%g%+gj\n", y12.real(), y12.imag(), y21.real(), y21.imag());
  // 5e-3: point matching (not Galerkin testing) between wires of unequal
  // segment lengths and radii makes the matrix only nearly symmetric; the
  // observed asymmetry is 2.5e-3.
  EXPECT_TRUE(test::rel(y12, y21, 5e-3));
}

// A short dipole receives as sin(theta), the pattern it transmits.
TEST(SolutionPhysics, ShortDipoleReceivesAsSinTheta) {
  straight_dipole(5, 0.1, 0.0005);
  fill_and_factor();
  vsorc.naf = vsorc.nsl = 0;
  double mag90 = 0.0;
  for (double thd : {90.0, 10.0, 30.0, 60.0, 120.0}) {
    solve_excitation(1, thd * kPi / 180, 0.3, 0.0);
    const double m = std::abs(crnt.curvec[3]);
    if (thd == 90.0) {  // broadside first: the reference
      mag90 = m;
      continue;
    }
    // A line current of half length h receives as sin(t) times the mean of
    // exp(j k z cos t) over its current, 1 - (k cos t)^2 <z^2> / 2 with
    // <z^2> = h^2/6 for a triangular current: 0.8 per cent at most here.
    const double c = std::cos(thd * kPi / 180), kh = 2 * kPi * 0.05;
    const double want = std::sin(thd * kPi / 180) * (1 - kh * kh * c * c / 12);
    // 5e-4: the current is not exactly triangular.
    EXPECT_NEAR(m / mag90, want, 5e-4) << thd;
  }
}

// The receiving pattern of a half-wave dipole is its transmitting pattern.
TEST(SolutionPhysics, ReceivingPatternIsTheTransmittingPattern) {
  straight_dipole(21, 0.5, 0.001);
  fill_and_factor();
  drive(11);
  cplx e90, eph;
  ffld(kPi / 2, 0.0, e90, eph);
  double tx[4];
  const double ths[4] = {20, 45, 70, 135};
  for (int k = 0; k < 4; ++k) {
    cplx eth;
    ffld(ths[k] * kPi / 180, 0.0, eth, eph);
    tx[k] = std::abs(eth) / std::abs(e90);
  }
  vsorc.naf = 0;
  netcx.netok = 0;
  solve_excitation(1, kPi / 2, 0.0, 0.0);
  const double r90 = std::abs(crnt.curvec[11]);
  for (int k = 0; k < 4; ++k) {
    solve_excitation(1, ths[k] * kPi / 180, 0.0, 0.0);
    // 1e-3: the same reciprocity tolerance as the mutual admittances.
    EXPECT_NEAR(std::abs(crnt.curvec[11]) / r90, tx[k], 1e-3) << ths[k];
  }
}

// The slope-discontinuity source at a dipole's centre against an applied
// field on the centre segment. The source is a voltage scaled through
// ln(segment length / radius) - 1, which differs from the applied field's
// gap by a factor of 15-21 per cent at these segment counts, so the
// magnitudes are compared loosely; the phase of the impedance (independent
// of that scale) agrees within a degree and converges.
TEST(SolutionPhysics, SlopeSourceMatchesAppliedFieldAtTheCentre) {
  double dph[2];
  const int ns[2] = {20, 40};
  for (int k = 0; k < 2; ++k) {
    const int n = ns[k];
    straight_dipole(n, 0.5, 0.001);
    fill_and_factor();
    vsorc.naf = 0;
    vsorc.nsl = 1;
    vsorc.isl[1] = n / 2 + 1;  // end one of this segment is the centre
    vsorc.vsl[1] = 1.0;
    solve_excitation(5);
    const cplx zs = netcx.zdrv;
    // The known current added back keeps the current symmetric.
    for (int i = 1; i <= n / 2; ++i)
      EXPECT_LT(std::abs(crnt.curvec[i] - crnt.curvec[n + 1 - i]),
                1e-6 * std::abs(crnt.curvec[n / 2]));  // mirrored segment positions round differently
    const cplx za = centre_impedance(n + 1, 0.5);
    dph[k] = std::abs(std::arg(zs) - std::arg(za)) * 180 / kPi;
    std::printf("N=%d slope Z=%g%+gj applied Z=%g%+gj\n", n, zs.real(), zs.imag(), za.real(),
                za.imag());
    EXPECT_LT(dph[k], 1.0);
    EXPECT_TRUE(test::rel(zs, za, 0.25));
  }
  EXPECT_LT(dph[1], dph[0]);
}

// Where the gap between the two sources comes from. The slope source turns
// its voltage into a slope jump through W = ln(2 sh / a) - 1 (sh the half
// length, a the radius of the source segment); the applied field on a
// segment of the same length acts like a slope source whose W has a larger
// constant: W' = ln(2 sh / a) - c. Then |Zs / Za| = W / W', so
//   c = ln(2 sh / a) - W |Za / Zs|
// is the same for every segment count and radius, although W itself ranges
// from 1.5 to 7.5 over the cases. A scale error in the source current (the
// wavelength, the 1/60, the slope at end one) would multiply |Zs| by a
// constant and make c swing with W by far more than the spread allowed.
TEST(SolutionPhysics, SlopeSourceGapIsAConstantInItsLogarithm) {
  struct Case {
    int n;
    double a;
  };
  // sh / a >= 6 in every case: the thin-wire range of both sources.
  const Case cases[] = {{10, 1e-3}, {20, 1e-3}, {40, 1e-3}, {10, 1e-4}, {40, 1e-4}, {20, 1e-5}};
  double cmin = 1e9, cmax = -1e9;
  for (const Case& c : cases) {
    straight_dipole(c.n, 0.5, c.a);
    fill_and_factor();
    vsorc.naf = 0;
    vsorc.nsl = 1;
    vsorc.isl[1] = c.n / 2 + 1;  // end one of this segment is the centre
    vsorc.vsl[1] = 1.0;
    solve_excitation(5);
    const cplx zs = netcx.zdrv;
    const double sh = 0.5 * data.seglen[c.n / 2 + 1];
    straight_dipole(c.n + 1, 0.5, c.a);
    fill_and_factor();
    drive(c.n / 2 + 1);
    const cplx za = netcx.zdrv;
    const double l = std::log(2 * sh / c.a);
    const double ceff = l - (l - 1.0) * std::abs(za) / std::abs(zs);
    cmin = std::fmin(cmin, ceff);
    cmax = std::fmax(cmax, ceff);
    // The gap is a scale, not a phase: 1.3 degrees covers the applied
    // source's own half-segment offset from the centre at N = 10.
    EXPECT_LT(std::abs(std::arg(zs / za)) * 180 / kPi, 1.3) << c.n << " " << c.a;
  }
  // 0.05: the spread seen over these cases is 0.03 (the applied field's own
  // dependence on segment length); a 10 per cent scale error gives 0.5.
  EXPECT_LT(cmax - cmin, 0.05);
  EXPECT_GT(cmin, 1.2);
  EXPECT_LT(cmax, 1.35);
}

// Two slope sources superpose: the solution with both is the sum.
TEST(SolutionPhysics, SlopeSourcesSuperpose) {
  const int n = 12;
  straight_dipole(n, 0.5, 0.001);
  fill_and_factor();
  vsorc.naf = 0;
  static cplx one[maxSEG + 1], two[maxSEG + 1];
  auto run = [&](int cnt, const int* seg, const cplx* v, cplx* out) {
    vsorc.nsl = cnt;
    for (int k = 1; k <= cnt; ++k) {
      vsorc.isl[k] = seg[k - 1];
      vsorc.vsl[k] = v[k - 1];
    }
    solve_excitation(5);
    for (int i = 1; i <= n; ++i) out[i] = crnt.curvec[i];
  };
  const int sa[1] = {4}, sb[1] = {9}, sab[2] = {4, 9};
  const cplx va[1] = {1.0}, vb[1] = {cplx(0, 2)}, vab[2] = {1.0, cplx(0, 2)};
  run(1, sa, va, one);
  run(1, sb, vb, two);
  static cplx both[maxSEG + 1];
  run(2, sab, vab, both);
  for (int i = 1; i <= n; ++i)
    // 1e-10: one factorisation, three solutions; rounding only.
    EXPECT_LT(std::abs(both[i] - (one[i] + two[i])), 1e-10 * std::abs(both[i])) << i;
}

// An isolated flat patch under a plane wave carries J = 2 n x H_inc.
TEST(SolutionPhysics, IsolatedPatchCarriesTwiceTheTangentialField) {
  reset_structure();
  save.fmhz = cvel;
  const double t1[3] = {1, 0, 0}, t2[3] = {0, 1, 0};  // normal +z
  add_patch(0.0, 0.0, 0.0, t1, t2, 0.01);
  fill_and_factor();
  vsorc.naf = vsorc.nsl = 0;
  const double th = 0.6, ph = 0.4, eta = 0.3;
  solve_excitation(1, th, ph, eta);
  // H of the wave at the origin: w x p / eta0 with p the polarisation.
  const double cth = std::cos(th), sth = std::sin(th), cph = std::cos(ph), sph = std::sin(ph);
  const double p[3] = {std::cos(eta) * cth * cph - std::sin(eta) * sph,
                       std::cos(eta) * cth * sph + std::sin(eta) * cph, -std::cos(eta) * sth};
  const double w[3] = {-sth * cph, -sth * sph, -cth};
  const double y0 = 0.002654420938;
  const double h[3] = {(w[1] * p[2] - w[2] * p[1]) * y0, (w[2] * p[0] - w[0] * p[2]) * y0,
                       (w[0] * p[1] - w[1] * p[0]) * y0};
  const double j[3] = {-2 * h[1], 2 * h[0], 0.0};  // 2 z x H
  for (int c = 0; c < 3; ++c)
    // 1e-12 of |H|: the self term of an isolated patch is exactly 1/2.
    EXPECT_LT(std::abs(crnt.curvec[1 + c] - j[c]), 1e-12) << c;
}

// Electric field (V/m, wlam = 1 m) of the solved segment currents at a point:
// the nine field slots of each source segment weighted by its A, B, C.
cplx3 field_at(double x, double y, double z) {
  cplx3 e{};
  for (int j = 1; j <= data.nseg; ++j) {
    load_source_segment(j);
    efld(x, y, z, 0.0, 1);
    const cplx a(crnt.car[j], crnt.cai[j]), b(crnt.cbr[j], crnt.cbi[j]),
        c(crnt.ccr[j], crnt.cci[j]);
    e.x += dataj.fkx * a + dataj.fsx * b + dataj.fcx * c;
    e.y += dataj.fky * a + dataj.fsy * b + dataj.fcy * c;
    e.z += dataj.fkz * a + dataj.fsz * b + dataj.fcz * c;
  }
  return e;
}

// Reciprocity between the elementary current source and a driven dipole:
// the short-circuit current the element (moment m along w at P) induces at
// the feed is, for a 1 V feed, the field of the driven dipole at P along w
// times m.
TEST(SolutionPhysics, CurrentSourceReciprocity) {
  straight_dipole(21, 0.5, 0.001);
  fill_and_factor();
  const double p[3] = {0.4, 0.3, 0.1}, alpha = 0.5, beta = 1.2, m = 0.01;
  const double w[3] = {std::cos(alpha) * std::cos(beta), std::cos(alpha) * std::sin(beta),
                       std::sin(alpha)};
  drive(11);
  const cplx3 e = field_at(p[0], p[1], p[2]);
  const cplx want = (e.x * w[0] + e.y * w[1] + e.z * w[2]) * m;
  vsorc.naf = 0;
  netcx.netok = 0;
  solve_excitation(4, p[0], p[1], p[2], alpha, beta, m);
  const cplx got = crnt.curvec[11] * data.wlam;
  std::printf("induced %g%+gj  reciprocal %g%+gj\n", got.real(), got.imag(), want.real(),
              want.imag());
  // 5e-3: point matching is reciprocal only to about 1e-3 (observed 1.2e-3),
  // and the source's field factor 59.958 is 8e-6 off eta0/(2 pi).
  EXPECT_TRUE(test::rel(got, want, 5e-3));
}

}  // namespace
}  // namespace orv

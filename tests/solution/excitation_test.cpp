// Excitation vector: voltage sources, plane waves against their closed forms
// and image theory, and the elementary current source against the field of a
// Hertzian dipole.
#include "solution/excitation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/structure_fixture.h"

namespace orv {
namespace {

using test::add_patch;
using test::add_segment;
using test::reset_structure;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
const cplx cj(0.0, 1.0);

cplx vec[3 * maxSEG + 1];

TEST(Excitation, VoltageSourcesAssignLaterSourceAndClearOnlyTheEquations) {
  reset_structure();
  data.wlam = 2.0;
  add_segment(0, 0, 0, 0, 0, 1, 0.1, 0.001);
  add_segment(0, 0, 0.1, 0, 0, 1, 0.1, 0.001);
  const double t1[3] = {1, 0, 0}, t2[3] = {0, 1, 0};
  add_patch(1, 1, 1, t1, t2, 0.01);
  for (int k = 1; k <= 8; ++k) vec[k] = 7.0;
  vsorc.naf = 2;
  vsorc.iaf[1] = 2;
  vsorc.vaf[1] = 3.0;
  vsorc.iaf[2] = 2;
  vsorc.vaf[2] = cplx(1.0, 2.0);
  vsorc.nqcor = 9;
  etmns(0, 0, 0, 0, 0, 0, 0, vec);
  EXPECT_EQ(vsorc.nqcor, 0);
  // -V / (length in wavelengths * wlam); the second source replaces the first.
  EXPECT_EQ(vec[2], -cplx(1.0, 2.0) / 0.2);
  EXPECT_EQ(vec[1], 0.0);
  EXPECT_EQ(vec[3], 0.0);
  EXPECT_EQ(vec[4], 0.0);
  EXPECT_EQ(vec[5], 7.0);  // past nseg+2*npat: untouched
}

// Theta-hat and phi-hat of the arrival direction, built independently of
// the routine's polarisation formula.
void basis(double th, double ph, double thv[3], double phv[3], double w[3]) {
  thv[0] = std::cos(th) * std::cos(ph);
  thv[1] = std::cos(th) * std::sin(ph);
  thv[2] = -std::sin(th);
  phv[0] = -std::sin(ph);
  phv[1] = std::cos(ph);
  phv[2] = 0.0;
  w[0] = -std::sin(th) * std::cos(ph);
  w[1] = -std::sin(th) * std::sin(ph);
  w[2] = -std::cos(th);
}

struct WaveCase {
  double th, ph, eta;  // degrees
};
const WaveCase kWaves[] = {{0, 0, 0}, {90, 0, 0}, {45, 30, 20}, {120, 250, 75}, {10, 170, 90}};

TEST(Excitation, LinearPlaneWaveInFreeSpaceIsMinusTheTangentialField) {
  for (const auto& c : kWaves) {
    reset_structure();
    add_segment(0.3, -0.2, 0.5, 1, 2, 3, 0.05, 0.001);
    add_segment(-1.1, 0.4, 0.0, 0, 1, 0, 0.05, 0.001);
    add_segment(0, 0, -2.0, 1, 0, -1, 0.05, 0.001);
    const double th = c.th * kDeg, ph = c.ph * kDeg, eta = c.eta * kDeg;
    etmns(th, ph, eta, 0, 0, 0, 1, vec);
    double thv[3], phv[3], w[3];
    basis(th, ph, thv, phv, w);
    for (int i = 1; i <= data.nseg; ++i) {
      double e[3];
      for (int k = 0; k < 3; ++k) e[k] = std::cos(eta) * thv[k] + std::sin(eta) * phv[k];
      const double d[3] = {data.segdx[i], data.segdy[i], angl.segdz[i]};
      const double r[3] = {data.segx[i], data.segy[i], data.segz[i]};
      const double wr = w[0] * r[0] + w[1] * r[1] + w[2] * r[2];
      const cplx want = -(e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) *
                        std::exp(-cj * (2.0 * kPi * wr));
      // 5e-9: k is 6.283185308 (2 pi to 10 digits), times distances up to 2.
      EXPECT_LT(std::abs(vec[i] - want), 5e-9) << "case " << c.th << " " << c.ph << " seg " << i;
    }
  }
}

// Over a perfect ground the tangential electric field vanishes at z = 0 and
// the normal one doubles; the tangential magnetic field doubles.
TEST(Excitation, PerfectGroundFollowsImageTheoryAtTheGroundPlane) {
  const double t1[3] = {1, 0, 0}, t2[3] = {0, 1, 0};
  for (const auto& c : kWaves) {
    if (c.th >= 90) continue;  // arriving from above
    reset_structure();
    add_segment(0.2, 0.3, 0.0, 1, 1, 0, 0.05, 0.001);  // horizontal on the plane
    add_segment(-0.4, 0.1, 0.0, 0, 0, 1, 0.05, 0.001); // vertical at the plane
    add_patch(0.1, -0.3, 0.0, t1, t2, 0.01);
    const double th = c.th * kDeg, ph = c.ph * kDeg, eta = c.eta * kDeg;
    etmns(th, ph, eta, 0, 0, 0, 1, vec);
    const cplx free_v = vec[2];
    const cplx free_p1 = vec[3], free_p2 = vec[4];
    gnd.ignd = 2;
    gnd.igtyp = 1;
    gnd.zsurf = cplx(0.3, -0.1);  // ignored by a perfect ground
    etmns(th, ph, eta, 0, 0, 0, 1, vec);
    // 1e-12: the image term is the same product with its sign changed.
    EXPECT_LT(std::abs(vec[1]), 1e-12);
    EXPECT_LT(std::abs(vec[2] - 2.0 * free_v), 1e-12);
    EXPECT_LT(std::abs(vec[3] - 2.0 * free_p1), 1e-12);
    EXPECT_LT(std::abs(vec[4] - 2.0 * free_p2), 1e-12);
    // A reflection-coefficient ground of infinite permittivity (zsurf 0) is
    // the perfect ground: both coefficients are exactly -1.
    const cplx v1 = vec[1], v2 = vec[2];
    gnd.igtyp = 0;
    gnd.zsurf = 0.0;
    etmns(th, ph, eta, 0, 0, 0, 1, vec);
    EXPECT_LT(std::abs(vec[1] - v1), 1e-12);
    EXPECT_LT(std::abs(vec[2] - v2), 1e-12);
  }
}

// Normal incidence on a dielectric of relative permittivity 4: the field at
// the surface is (1 + r) times the incident one, r = (1 - n)/(1 + n) = -1/3.
TEST(Excitation, FresnelCoefficientAtNormalIncidence) {
  reset_structure();
  add_segment(0.0, 0.0, 0.0, 1, 0, 0, 0.05, 0.001);
  add_segment(0.0, 0.0, 0.0, 0, 1, 0, 0.05, 0.001);
  for (double eta : {0.0, 30.0, 90.0}) {
    gnd.ignd = 1;
    etmns(0, 0, eta * kDeg, 0, 0, 0, 1, vec);
    const cplx a = vec[1], b = vec[2];
    gnd.ignd = 2;
    gnd.igtyp = 0;
    gnd.zsurf = 0.5;
    etmns(0, 0, eta * kDeg, 0, 0, 0, 1, vec);
    // 1e-14: a few roundings of order-1 values.
    EXPECT_LT(std::abs(vec[1] - a * (2.0 / 3.0)), 1e-14);
    EXPECT_LT(std::abs(vec[2] - b * (2.0 / 3.0)), 1e-14);
  }
}

TEST(Excitation, EllipticWavesAreLinearInTheAxialRatio) {
  reset_structure();
  add_segment(0.3, -0.2, 0.5, 1, 2, 3, 0.05, 0.001);
  add_segment(0.1, 0.4, 0.2, 0, 1, 0, 0.05, 0.001);
  const double t1[3] = {0, 0, 1}, t2[3] = {1, 0, 0};
  add_patch(0.5, 0.5, 0.5, t1, t2, 0.01);
  const int n = data.nseg + 2 * data.npat;
  cplx lin[8], right[8], left[8], right0[8];
  auto run = [&](int type, double ar, cplx* out) {
    etmns(0.7, 1.1, 0.4, 0, 0, ar, type, vec);
    for (int k = 1; k <= n; ++k) out[k] = vec[k];
  };
  run(1, 0.0, lin);
  run(2, 0.6, right);
  run(3, 0.6, left);
  run(2, 0.0, right0);
  for (int k = 1; k <= n; ++k) {
    // Exact up to rounding: with a = -+ j ar the two differ only in sign of a.
    EXPECT_LT(std::abs(0.5 * (right[k] + left[k]) - lin[k]), 1e-14);
    EXPECT_LT(std::abs(right0[k] - lin[k]), 1e-15);
    EXPECT_GT(std::abs(right[k] - left[k]), 1e-6);  // patch rows carry 1/eta0
  }
}

TEST(Excitation, ReflectedPatchReversesItsEntries) {
  const double t1[3] = {0.6, 0.8, 0}, t2[3] = {0, 0, 1};
  reset_structure();
  add_patch(0.2, 0.1, 0.3, t1, t2, 0.01, 1.0);
  add_patch(0.2, 0.1, 0.3, t1, t2, 0.01, -1.0);
  etmns(0.3, 0.2, 0.1, 0, 0, 0, 1, vec);
  EXPECT_EQ(vec[3], -vec[1]);
  EXPECT_EQ(vec[4], -vec[2]);
  EXPECT_GT(std::abs(vec[1]) + std::abs(vec[2]), 1e-4);
}

// The Hertzian dipole: E_r = eta I l cos(t)/(2 pi r^2) (1 + 1/(jkr)) e^-jkr,
// E_t = j eta k I l sin(t)/(4 pi r) (1 + 1/(jkr) - 1/(kr)^2) e^-jkr,
// H_phi = I l sin(t)/(4 pi) (jk/r + 1/r^2) e^-jkr.
TEST(Excitation, CurrentSourceIsTheFieldOfAHertzianDipole) {
  reset_structure();
  add_segment(0.7, 0.2, -0.3, 1, 0, 0, 0.05, 0.001);
  add_segment(-0.1, 1.5, 0.4, 0.3, -0.5, 0.8, 0.05, 0.001);
  add_segment(2.0, 2.0, 2.0, 0, 0, 1, 0.05, 0.001);
  const double t1[3] = {0, 0.6, 0.8}, t2[3] = {1, 0, 0};
  const int mp = data.ldim + 1 - add_patch(0.4, -0.6, 0.9, t1, t2, 0.01);  // its storage index
  const double x0[3] = {0.1, 0.2, 0.3}, alpha = 35 * kDeg, beta = 60 * kDeg, mom = 0.002;
  const double w[3] = {std::cos(alpha) * std::cos(beta), std::cos(alpha) * std::sin(beta),
                       std::sin(alpha)};
  const double eta0 = 376.730313668, k = 2 * kPi;
  for (int ground = 1; ground <= 2; ++ground) {
    gnd.ignd = ground;  // the element has no image
    gnd.igtyp = 1;
    etmns(x0[0], x0[1], x0[2], alpha, beta, mom, 4, vec);
    for (int i = 1; i <= data.nseg + 1; ++i) {
      const bool patch = i > data.nseg;
      const int m = patch ? mp : i;
      double r[3] = {data.segx[m] - x0[0], data.segy[m] - x0[1], data.segz[m] - x0[2]};
      const double rr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
      for (double& v : r) v /= rr;
      const double ct = r[0] * w[0] + r[1] * w[1] + r[2] * w[2];
      const double st = std::sqrt(1 - ct * ct);
      double thv[3], phv[3];
      for (int q = 0; q < 3; ++q) thv[q] = (ct * r[q] - w[q]) / st;
      phv[0] = (w[1] * r[2] - w[2] * r[1]) / st;
      phv[1] = (w[2] * r[0] - w[0] * r[2]) / st;
      phv[2] = (w[0] * r[1] - w[1] * r[0]) / st;
      const cplx g = std::exp(-cj * k * rr);
      const cplx jkr = cj * k * rr;
      if (!patch) {
        const cplx er = eta0 * mom * ct / (2 * kPi * rr * rr) * (1.0 + 1.0 / jkr) * g;
        const cplx et = cj * eta0 * k * mom * st / (4 * kPi * rr) *
                        (1.0 + 1.0 / jkr - 1.0 / (k * rr * k * rr)) * g;
        const double d[3] = {data.segdx[i], data.segdy[i], angl.segdz[i]};
        cplx want = 0.0;
        for (int q = 0; q < 3; ++q) want -= (er * r[q] + et * thv[q]) * d[q];
        // 2e-5: the field factor is the single-precision 59.958 against
        // eta0/(2 pi) = 59.95849, and k is 2 pi to 10 digits.
        EXPECT_TRUE(test::rel(vec[i], want, 2e-5)) << "segment " << i;
      } else {
        const cplx hph = mom * st / (4 * kPi) * (cj * k / rr + 1.0 / (rr * rr)) * g;
        const cplx w1 = hph * (phv[0] * t1[0] + phv[1] * t1[1] + phv[2] * t1[2]);
        const cplx w2 = hph * (phv[0] * t2[0] + phv[1] * t2[1] + phv[2] * t2[2]);
        const int p = data.nseg + 2;
        // 1e-9: only k's 10 digits differ.
        EXPECT_TRUE(test::rel(vec[p], w1, 1e-9));
        EXPECT_TRUE(test::rel(vec[p - 1], w2, 1e-9));
      }
    }
  }
}

// An element at the source point gets 0 (never a previous solution's value);
// one on the element's own axis gets a finite value (no NaN from rounding).
TEST(Excitation, CurrentSourceAtASegmentCentreAndOnItsAxis) {
  reset_structure();
  add_segment(0.1, 0.2, 0.3, 0, 0, 1, 0.05, 0.001);
  // On the element's axis at a distance where rounding makes cos(theta)
  // exceed 1 by one unit in the last place.
  const double beta = 0.2177, dist = 0.37;
  add_segment(0.1 + dist * std::cos(beta), 0.2 + dist * std::sin(beta), 0.3, std::cos(beta),
              std::sin(beta), 0, 0.05, 0.001);
  const double t1[3] = {1, 0, 0}, t2[3] = {0, 1, 0};
  add_patch(0.1, 0.2, 0.3, t1, t2, 0.01);
  for (int k = 1; k <= 4; ++k) vec[k] = cplx(5.0, -5.0);
  etmns(0.1, 0.2, 0.3, 0.0, beta, 0.01, 4, vec);
  EXPECT_EQ(vec[1], 0.0);
  EXPECT_EQ(vec[3], 0.0);
  EXPECT_EQ(vec[4], 0.0);
  EXPECT_TRUE(std::isfinite(vec[2].real()) && std::isfinite(vec[2].imag()));
  EXPECT_GT(std::abs(vec[2]), 0.0);  // the radial near field along the axis
}

}  // namespace
}  // namespace orv

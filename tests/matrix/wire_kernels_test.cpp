// Thin-wire kernels against independent quadrature of the current-element
// field, and the shared convergence test and integrator.
#include "matrix/wire_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/blocks.h"
#include "common/report.h"
#include "matrix/segment_hfield.h"
#include "support/field_reference.h"

namespace {

using orv::cplx;
using orv::test::kk;

// Six kernel outputs in the order (axial, radial) x (sine, cosine, constant).
struct Six {
  cplx ez[3], er[3];  // index: 0 constant, 1 sine, 2 cosine
};

Six reduced(double s, double z, double rho, int ij) {
  Six o;
  orv::eksc(s, z, rho, kk, ij, o.ez[1], o.er[1], o.ez[2], o.er[2], o.ez[0], o.er[0]);
  return o;
}

Six extended(double a, double s, double z, double rho, int k1, int k2) {
  Six o;
  orv::ekscx(a, s, z, rho, kk, 1, k1, k2, o.ez[1], o.er[1], o.ez[2], o.er[2], o.ez[0],
             o.er[0]);
  return o;
}

double mag2(cplx a, cplx b) { return std::sqrt(std::norm(a) + std::norm(b)); }

struct KernelCase {
  double s, z, rho;
  int ij;
};

// The reduced kernel is the filament's field: compare each current term's
// (axial, radial) pair with Gauss-Legendre quadrature of the element field.
TEST(ReducedKernel, MatchesFilamentQuadrature) {
  const KernelCase cases[] = {
      {0.1, 0.0, 0.001, 0},    // self term: half integral plus closed-form 1/R
      {0.1, 0.0, 0.004, 0},
      {0.1, 0.02, 0.005, 1},   // alongside
      {0.1, 0.08, 0.01, 1},    // beyond end 2, near the axis
      {0.1, -0.07, 0.002, 1},  // beyond end 1
      {0.25, -0.3, 0.05, 1},
      {0.05, 0.01, 0.2, 1},    // far compared with the length
      {0.4, 0.1, 0.002, 1},    // long segment, k s/2 > 1
      {0.02, 0.0, 0.0005, 1},  // short segment, thin wire
  };
  for (const auto& c : cases) {
    const Six k = reduced(c.s, c.z, c.rho, c.ij);
    for (int t = 0; t < 3; ++t) {
      cplx ez, er;
      orv::test::filament_field(t, c.s, c.z, c.rho, ez, er);
      const double ref = mag2(ez, er);
      ASSERT_GT(ref, 0.0);
      // Constant term: the adaptive integration's relative accuracy 1e-4
      // per step (observed errors stay below 1e-5). The sine and cosine
      // terms are closed forms: rounding only.
      const double tol = t == 0 ? 1e-4 : 1e-8;
      EXPECT_LE(std::abs(k.ez[t] - ez) / ref, tol)
          << "term " << t << " s=" << c.s << " z=" << c.z << " rho=" << c.rho
          << " kernel " << k.ez[t] << " ref " << ez;
      EXPECT_LE(std::abs(k.er[t] - er) / ref, tol)
          << "term " << t << " s=" << c.s << " z=" << c.z << " rho=" << c.rho
          << " kernel " << k.er[t] << " ref " << er;
    }
  }
}

// On the axis beyond an end the radial fields vanish and the axial ones are
// those of the filament.
TEST(ReducedKernel, OnAxisBeyondEnd) {
  const Six k = reduced(0.1, 0.2, 0.0, 1);
  for (int t = 0; t < 3; ++t) EXPECT_EQ(k.er[t], cplx(0.0)) << t;
  for (int t = 0; t < 3; ++t) {
    cplx ez, er;
    orv::test::filament_field(t, 0.1, 0.2, 1e-9, ez, er);
    EXPECT_LE(std::abs(k.ez[t] - ez), 1e-4 * std::abs(ez)) << t;  // as above
  }
}

// The extended kernel includes the source radius: against the field of a
// tube current (the filament field averaged over the azimuth) it must be
// close and closer than the reduced kernel, outside and inside the wire.
TEST(ExtendedKernel, MatchesTubeCurrentBetterThanFilament) {
  struct TubeCase {
    double a, s, z, rho;
  };
  const TubeCase cases[] = {
      {0.005, 0.1, 0.0, 0.01},    // two radii from the axis
      {0.005, 0.1, 0.03, 0.0125},
      {0.01, 0.2, 0.05, 0.03},
      {0.003, 0.05, 0.0, 0.0045},
      {0.005, 0.1, 0.02, 0.0025},  // inside the wire: rho and a swap roles
  };
  for (const auto& c : cases) {
    const Six x = extended(c.a, c.s, c.z, c.rho, 0, 0);
    const Six r = reduced(c.s, c.z, c.rho, 1);
    for (int t = 0; t < 3; ++t) {
      cplx ez, er;
      orv::test::tube_field(t, c.s, c.a, c.z, c.rho, ez, er);
      const double ref = mag2(ez, er);
      const double ext_err = mag2(x.ez[t] - ez, x.er[t] - er) / ref;
      const double red_err = mag2(r.ez[t] - ez, r.er[t] - er) / ref;
      // First order in a^2: the neglected terms are of order (a/R)^4 at the
      // nearest end and (ka)^4 overall, below 2e-3 for these cases, while
      // the filament's error is of order (a/R)^2, ten times larger or more.
      EXPECT_LE(ext_err, 5e-3) << "term " << t << " a=" << c.a << " rho=" << c.rho
                               << " z=" << c.z;
      EXPECT_LT(ext_err, 0.2 * red_err) << "term " << t << " a=" << c.a << " rho=" << c.rho
                                  << " z=" << c.z << " red " << red_err;
    }
  }
}

// End conditions 0 and 1 are the same; condition 2 at an end uses the
// reduced end form there, so with both ends at 2 the sine and cosine fields
// reduce to the filament's.
TEST(ExtendedKernel, EndConditions) {
  const double a = 0.004, s = 0.1, z = 0.01, rho = 0.012;
  const Six c0 = extended(a, s, z, rho, 0, 0);
  const Six c1 = extended(a, s, z, rho, 1, 1);
  const Six c2 = extended(a, s, z, rho, 2, 2);
  const Six rd = reduced(s, z, rho, 1);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(c0.ez[t], c1.ez[t]);  // identical code path: exact
    EXPECT_EQ(c0.er[t], c1.er[t]);
  }
  for (int t = 1; t < 3; ++t) {
    const double ref = mag2(rd.ez[t], rd.er[t]);
    // Same closed forms evaluated in another order: rounding only.
    EXPECT_LE(std::abs(c2.ez[t] - rd.ez[t]) / ref, 1e-10) << t;
    EXPECT_LE(std::abs(c2.er[t] - rd.er[t]) / ref, 1e-10) << t;
  }
}

// The self-term integral is twice the half-interval integral with the 1/R
// part added back in closed form: compare with direct quadrature of
// exp(-jR)/R over the whole segment.
TEST(Intx, SelfTermEqualsWholeIntegral) {
  const double shk = kk * 0.05, b = kk * 0.001;
  double cr, ci;
  orv::tmi.zok = 0.0;
  orv::tmi.rhok2 = b * b;
  orv::tmi.ijx = 0;
  orv::intx(-shk, shk, b, 0, cr, ci);
  // Reference: integral of cos(R)/R and sin(R)/R, R = sqrt(b^2 + t^2), by
  // composite Gauss-Legendre with panels of width b/2.
  orv::test::GaussLegendre<20> gl;
  const int panels = int(std::ceil(2.0 * shk / (0.5 * b)));
  const double h = 2.0 * shk / panels;
  double rr = 0.0, ri = 0.0;
  for (int p = 0; p < panels; ++p) {
    const double mid = -shk + (p + 0.5) * h;
    for (int i = 0; i < 20; ++i) {
      const double t = mid + 0.5 * h * gl.x[i];
      const double r = std::sqrt(b * b + t * t);
      rr += 0.5 * h * gl.w[i] * std::cos(r) / r;
      ri += 0.5 * h * gl.w[i] * std::sin(r) / r;
    }
  }
  EXPECT_NEAR(cr, rr, 1e-4 * std::fabs(rr));  // integrator's 1e-4
  EXPECT_NEAR(ci, ri, 1e-4 * std::fabs(ri));
}

// A near-singular integrand (the axis, 1e-9 from the filament) cannot meet
// the accuracy at 65536 steps: each such step writes the warning line with
// its lower end and the integration still ends with a finite value.
TEST(Intx, StepSizeLimitWarning) {
  orv::tmi.zok = 0.0;
  orv::tmi.rhok2 = 1e-18;
  orv::tmi.ijx = 1;
  orv::report_capture_begin();
  double cr, ci;
  orv::intx(-1.0, 1.0, 1e-9, 1, cr, ci);
  const std::string text = orv::report_capture_text();
  EXPECT_TRUE(std::isfinite(cr) && std::isfinite(ci));
  ASSERT_FALSE(text.empty());
  std::size_t lines = 0;
  for (std::size_t pos = 0; pos < text.size(); ++lines) {
    const std::size_t end = text.find('\n', pos);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(pos, end - pos);
    ASSERT_EQ(line.size(), 34u) << line;
    EXPECT_EQ(line.substr(0, 24), " STEP SIZE LIMITED AT Z=");
    // z near the singularity, within a few of the smallest steps 2/65536.
    EXPECT_LE(std::fabs(std::stod(line.substr(24))), 1e-3) << line;
    pos = end + 1;
  }
  EXPECT_GE(lines, 1u);
}

// The self-term integrand's series and closed form meet at R = 0.2f.
TEST(Gf, SeriesMeetsClosedForm) {
  const double r0 = double(0.2f);
  orv::tmi.zok = 0.0;
  orv::tmi.rhok2 = 0.0;
  orv::tmi.ijx = 0;
  double below_r, below_i, at_r, at_i;
  orv::gf(std::nextafter(r0, 0.0), below_r, below_i);
  orv::gf(r0, at_r, at_i);
  EXPECT_NEAR(below_r, at_r, 1e-9);  // series truncation about 3.2e-10
  EXPECT_NEAR(at_r, (std::cos(r0) - 1.0) / r0, 1e-15);
}

// hfk is (k rho/2) times the integral of (1 + jr) e^{-jr}/r^3 along the
// source: against direct quadrature of that integral.
TEST(Hfk, AgainstQuadrature) {
  const double rhk = kk * 0.01, zpk = kk * 0.013, dk = kk * 0.05;
  double hr, hi;
  orv::hfk(-dk, dk, rhk, zpk, hr, hi);
  orv::test::GaussLegendre<20> gl;
  const int panels = 200;
  const double h = 2.0 * dk / panels;
  cplx ref = 0.0;
  for (int p = 0; p < panels; ++p) {
    const double mid = -dk + (p + 0.5) * h;
    for (int i = 0; i < 20; ++i) {
      const double t = mid + 0.5 * h * gl.x[i];
      const double r = std::sqrt(rhk * rhk + (t - zpk) * (t - zpk));
      ref += 0.5 * h * gl.w[i] * cplx(1.0, r) * std::exp(cplx(0.0, -r)) / (r * r * r);
    }
  }
  ref *= 0.5 * rhk;
  EXPECT_LE(std::abs(cplx(hr, hi) - ref), 1e-4 * std::abs(ref));  // integrator's 1e-4
}

}  // namespace

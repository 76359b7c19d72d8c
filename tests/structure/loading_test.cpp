// Segment loading: the load types against each other and the wire internal
// impedance against its physical limits.
#include <gtest/gtest.h>

#include <cmath>

#include "common/blocks.h"
#include "common/report.h"
#include "structure/loading.h"
#include "support/checks.h"
#include "support/exit_guard.h"

namespace orv {
namespace {

// Installs the guard against a stop inside a test, and keeps the loading
// table in memory.
class Setup : public ::testing::Environment {
  void SetUp() override {
    test::ExitGuard::install();
    report_capture_begin();
  }
};
::testing::Environment* const kSetup = ::testing::AddGlobalTestEnvironment(new Setup);

constexpr double kPi = 3.14159265358979323846;
constexpr double kTpcmu = 2368.705;  // 2*pi*mu0*c as zint uses it

// Radius in wavelengths that gives the Kelvin-function argument x.
double radius_for_x(double x, double cndwl) { return x / std::sqrt(kTpcmu * cndwl); }

// A straight wire of n segments of length s and radius a (wavelengths),
// tag 1, at wavelength lam metres.
void one_wire(int n, double s, double a, double lam) {
  data.nseg = n;
  data.nsegn = 1;
  data.nsegg = 0;
  data.npatg = 0;
  data.nsegc = n;
  data.wlam = lam;
  for (int i = 1; i <= n; ++i) {
    data.seglen[i] = s;
    data.segrad[i] = a;
    data.itag[i] = 1;
  }
}

struct Card {
  int type;
  double r, l, c;
};

// zseg of segment 1 after one card on every segment.
cplx load_one(const Card& k) {
  int typ[2] = {0, k.type}, tag[2] = {0, 0}, f[2] = {0, 0}, t[2] = {0, 0};
  double r[2] = {0, k.r}, l[2] = {0, k.l}, c[2] = {0, k.c};
  zload.nldcrd = 1;
  load(typ, tag, f, t, r, l, c);
  return zload.zseg[1];
}

// Per-metre loads (types 2, 3) equal lumped loads (types 0, 1) whose R, L
// and C are the per-metre values times the segment length in metres.
TEST(Loading, PerMetreTypesEqualLumpedTypesScaledByLength) {
  const double lam = 3.0, s = 0.05;
  const double len = s * lam;  // metres
  one_wire(4, s, 1e-3, lam);
  struct Row {
    double r, l, c;
  } rows[] = {{50.0, 2e-7, 3e-11}, {0.0, 1e-6, 0.0}, {10.0, 0.0, 5e-12}, {7.0, 3e-8, 1e-10}};
  for (const Row& w : rows) {
    for (int lumped : {0, 1}) {
      const cplx per_metre = load_one({lumped + 2, w.r, w.l, w.c});
      const cplx whole = load_one({lumped, w.r * len, w.l * len, w.c * len});
      // Same quantities through different roundings: a few ulps.
      EXPECT_TRUE(test::rel(per_metre, whole, 1e-12)) << "type " << lumped << " R=" << w.r;
    }
  }
}

// A fixed impedance is held per wavelength of segment length; a series
// resistor alone likewise; a parallel R alone is the same resistor.
TEST(Loading, FixedImpedanceAndPlainResistor) {
  const double s = 0.02;
  one_wire(3, s, 1e-3, 2.0);
  EXPECT_TRUE(test::rel(load_one({4, 30.0, -20.0, 0.0}), cplx(30.0, -20.0) / s, 1e-15));
  EXPECT_TRUE(test::rel(load_one({0, 75.0, 0.0, 0.0}), cplx(75.0 / s, 0.0), 1e-15));
  EXPECT_TRUE(test::rel(load_one({1, 75.0, 0.0, 0.0}), cplx(75.0 / s, 0.0), 1e-15));
}

// A wire-conductivity load is zint of sigma*lambda and the radius.
TEST(Loading, WireLoadIsInternalImpedance) {
  one_wire(2, 0.03, 2e-4, 5.0);
  const double sigma = 5.8e7;
  EXPECT_TRUE(test::rel(load_one({5, sigma, 0.0, 0.0}), zint(sigma * 5.0, 2e-4), 1e-15));
}

// With symmetry every cell carries the loads of the first cell, whatever
// the cards put on the other cells.
TEST(Loading, SymmetricCellsCopyTheFirstCell) {
  one_wire(6, 0.05, 1e-3, 1.0);
  data.nsegc = 2;
  int typ[3] = {0, 4, 4}, tag[3] = {0, 0, 0}, f[3] = {0, 1, 4}, t[3] = {0, 1, 4};
  double r[3] = {0, 10.0, 99.0}, l[3] = {0, 0, 0}, c[3] = {0, 0, 0};
  zload.nldcrd = 2;
  load(typ, tag, f, t, r, l, c);
  const cplx z1 = cplx(10.0 / 0.05, 0.0);
  for (int i : {1, 3, 5}) EXPECT_EQ(zload.zseg[i], z1) << i;  // a copy: exact
  for (int i : {2, 4, 6}) EXPECT_EQ(zload.zseg[i], cplx(0.0)) << i;
}

// Low frequency: the d.c. resistance of the cross-section per wavelength of
// length, 1/(sigma*lambda*pi*a^2) with a in wavelengths, and a reactance
// that vanishes as x^2/8 relative to it.
TEST(Zint, LowFrequencyIsDcResistance) {
  const double cndwl = 5.8e7 * 0.5;
  for (double x : {0.01, 0.05}) {
    const double a = radius_for_x(x, cndwl);
    const cplx z = zint(cndwl, a);
    const double rdc = 1.0 / (kPi * cndwl * a * a);
    // 60 and 2368.705 stand for mu0*c/(2 pi) and 2 pi mu0 c; their ratio is
    // right to 1e-7, and the next term of the series is x^4/192 < 1e-6.
    EXPECT_NEAR(z.real() / rdc, 1.0, 1e-5) << x;
    EXPECT_NEAR(z.imag() / z.real(), x * x / 8.0, 1e-3 * x * x) << x;
  }
}

// High frequency: resistance equals reactance and both are the surface
// resistance sqrt(omega*mu0/(2 sigma)) over the circumference.
TEST(Zint, HighFrequencyIsSurfaceResistanceOverCircumference) {
  const double lam = 10.0, sigma = 1e7, cndwl = sigma * lam;
  const double omega = 2.0 * kPi * 299.8e6 / lam, mu0 = 4e-7 * kPi;
  const double rs = std::sqrt(omega * mu0 / (2.0 * sigma));
  for (double x : {200.0, 5000.0}) {
    const double a = radius_for_x(x, cndwl);
    const cplx z = zint(cndwl, a);
    EXPECT_EQ(z.real(), z.imag()) << x;  // the constant ratio (1-j)/sqrt(2): exact
    const double want = rs * lam / (2.0 * kPi * a * lam);  // ohms per wavelength
    // zint's 60 stands for mu0*c/(2 pi) = 59.96: sqrt(60/59.96) - 1 = 3.3e-4.
    EXPECT_NEAR(z.real() / want, 1.0, 1e-3) << x;
  }
}

// The three forms nearly meet where zint switches between them.
TEST(Zint, FormsMeetAtTheirSwitchPoints) {
  const double cndwl = 1e8;
  struct Row {
    double x, tol;
  } rows[] = {
      // series against asymptotic form: both carry 7-8 digit coefficients
      {8.0, 1e-6},
      // asymptotic form against its limit (1-j)/sqrt(2): the dropped O(1/x)
      // terms are about 1/(sqrt(2) x) = 0.64 % at x = 110
      {110.0, 1e-2},
  };
  for (const Row& w : rows) {
    const double a = radius_for_x(w.x, cndwl);
    const cplx below = zint(cndwl, a);
    const cplx above = zint(cndwl, a * (1.0 + 1e-12));
    EXPECT_TRUE(test::rel(above, below, w.tol)) << w.x;
  }
}

}  // namespace
}  // namespace orv

// Whole process: networks and transmission lines against circuit theory.
// Runs with each port driven alone give the structure's admittances; the
// same structure joined by an NT card, a straight quarter-wave line and a
// crossed 0.3-wavelength line (with shunt admittances), and a reversed line,
// must give the currents and port voltages of the two-port nodal equations.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>

#include "support/deck_run.h"

namespace {

using cplx = std::complex<double>;
using namespace orv::test;
constexpr double kPi = 3.14159265358979323846;
const cplx cj(0.0, 1.0);
constexpr int kSegs = 18, kP1 = 6, kP2 = 15;         // port 1: tag 1 seg 6; port 2: tag 2 seg 4
const double kWlam = 299.79998779296875 / 299.8;       // metres at FR 299.8 MHz

struct TwoPort {
  cplx y11, y12, y22;  // at the card's port 1 and port 2
};

// Lossless line from its chain matrix [[c, j Z0 s], [j s / Z0, c]]:
// Y11 = Y22 = D/B, Y12 = -1/B (+1/B crossed), plus the end shunts.
TwoPort line(double z0, double len, cplx sh1, cplx sh2, bool crossed) {
  const double bl = 2 * kPi * len / kWlam;
  const cplx b = cj * z0 * std::sin(bl);
  const cplx d = std::cos(bl);
  return {d / b + sh1, (crossed ? 1.0 : -1.0) / b, d / b + sh2};
}

class NetworkDeck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run = new DeckRun(run_fixture("solution/decks/two_port_networks.deck"));
    cur = plot_currents(run->plot);
  }
  static void TearDownTestSuite() { delete run; }
  static cplx I(int pass, int seg) { return cur[std::size_t(pass * kSegs + seg - 1)]; }
  static DeckRun* run;
  static std::vector<cplx> cur;
};
DeckRun* NetworkDeck::run = nullptr;
std::vector<cplx> NetworkDeck::cur;

TEST_F(NetworkDeck, RunsAndWritesEveryCurrent) {
  EXPECT_EQ(run->status, 0);
  ASSERT_EQ(cur.size(), std::size_t(6 * kSegs)) << run->report;
}

TEST_F(NetworkDeck, PortsFollowTheNodalEquations) {
  ASSERT_EQ(cur.size(), std::size_t(6 * kSegs));
  // Pass 0: 1 V at port 1 alone; pass 1: 1 V at port 2 alone.
  const cplx ys21 = I(0, kP2), ys22 = I(1, kP2), ys11 = I(0, kP1), ys12 = I(1, kP1);
  struct Case {
    const char* name;
    int pass;
    TwoPort y;      // as seen from (port 1, port 2) of the structure
  };
  const TwoPort nt{cplx(2e-3, -1e-3), cplx(-5e-4, 3e-3), cplx(1e-3, 4e-3)};
  const TwoPort reversed = line(300, 0.3, 0.0, 0.0, false);
  const Case cases[] = {
      {"NT", 2, nt},
      {"quarter-wave line", 3, line(50, 0.25, cplx(1e-3, 2e-3), cplx(-3e-4, 5e-3), false)},
      {"crossed 0.3 line", 4, line(75, 0.3, cplx(1e-3, 2e-3), cplx(-3e-4, 5e-3), true)},
      {"reversed line", 5, {reversed.y22, reversed.y12, reversed.y11}},
  };
  const auto inputs =
      rows_after(run->report, "ANTENNA INPUT PARAMETERS", "     1     6");
  const auto ports =
      rows_after(run->report, "NETWORK CONNECTION POINTS", "     2    15");
  ASSERT_EQ(ports.size(), 4u) << run->report;
  for (const Case& c : cases) {
    // Kirchhoff at port 2: (Ys22 + Yn22) V2 = -(Ys21 + Yn12) V1, V1 = 1.
    const cplx v2 = -(ys21 + c.y.y12) / (ys22 + c.y.y22);
    double imax = 0.0;
    for (int k = 1; k <= kSegs; ++k) imax = std::max(imax, std::abs(I(c.pass, k)));
    for (int k = 1; k <= kSegs; ++k) {
      const cplx want = I(0, k) + I(1, k) * v2;
      // 1e-8: the same factored matrix solved by two routes; rounding only.
      EXPECT_LT(std::abs(I(c.pass, k) - want), 1e-8 * imax) << c.name << " segment " << k;
    }
    // Input current at port 1: structure plus network.
    const cplx iin = ys11 + ys12 * v2 + c.y.y11 + c.y.y12 * v2;
    std::printf("%s: V2 = %.6e%+.6ej  Iin = %.6e%+.6ej\n", c.name, v2.real(), v2.imag(),
                iin.real(), iin.imag());
    const std::size_t n = std::size_t(c.pass - 2);
    if (n < ports.size()) {
      double vr = 0, vi = 0;
      std::sscanf(ports[n].c_str() + 12, "%12lf%12lf", &vr, &vi);
      // 1e-4: the table prints five significant digits.
      EXPECT_LT(std::abs(cplx(vr, vi) - v2), 1e-4 * std::abs(v2)) << ports[n];
    }
  }
  // Rows of the input-parameter table: passes 0, 2, 3, 4, 5 drive port 1.
  ASSERT_EQ(inputs.size(), 5u) << run->report;
  const int pass_of_row[5] = {0, 2, 3, 4, 5};
  for (int r = 1; r < 5; ++r) {
    const Case& c = cases[r - 1];
    const cplx v2 = -(ys21 + c.y.y12) / (ys22 + c.y.y22);
    const cplx iin = ys11 + ys12 * v2 + c.y.y11 + c.y.y12 * v2;
    double ir = 0, ii = 0;
    std::sscanf(inputs[std::size_t(r)].c_str() + 36, "%12lf%12lf", &ir, &ii);
    EXPECT_LT(std::abs(cplx(ir, ii) - iin), 1e-4 * std::abs(iin))
        << c.name << " pass " << pass_of_row[r] << "\n" << inputs[std::size_t(r)];
  }
}

// Reciprocity: Y12 = Y21 to the accuracy of point matching, and the
// asymmetry report of the last run says the same for the pair it names.
TEST_F(NetworkDeck, MutualAdmittancesAreReciprocal) {
  ASSERT_EQ(cur.size(), std::size_t(6 * kSegs));
  const cplx y21 = I(0, kP2), y12 = I(1, kP1);
  const double a = std::abs((y12 - y21) / y12);
  // 5e-3: point matching between wires of unequal segments is only nearly
  // symmetric.
  EXPECT_LT(a, 5e-3);
  const auto asym = lines_with(run->report, "MAXIMUM RELATIVE ASYMMETRY");
  ASSERT_EQ(asym.size(), 1u);  // a single listed segment prints nothing
  const std::string tail = "FOR SEGMENTS    6 AND   15";
  EXPECT_NE(asym[0].find(tail), std::string::npos) << asym[0];
  const double printed = std::atof(asym[0].c_str() + asym[0].find("MATRIX IS") + 9);
  // The unit solutions are the port runs scaled: the printed value is the
  // same ratio to its three digits.
  EXPECT_NEAR(printed, a, 1e-3 * a + 1e-6) << asym[0];
  EXPECT_EQ(lines_with(run->report, "RMS RELATIVE ASYMMETRY IS").size(), 1u);
}

}  // namespace

namespace {

// A slope-discontinuity source with an NT card between two segments that
// carry no source: both ports are unknowns, and the port voltages solve
// (Ys + Yn) V = -I_src at the ports, I_src the source's own currents. The
// unit solutions of the port build must leave the source's known current
// out for this to hold.
TEST(SlopeSourceNetworkDeck, PortsFollowTheNodalEquations) {
  const DeckRun r = run_fixture("solution/decks/slope_source_network.deck");
  ASSERT_EQ(r.status, 0);
  const auto cur = plot_currents(r.plot);
  constexpr int n = 32, pa = 12, pb = 21 + 6;  // port a lies under the known current
  ASSERT_EQ(cur.size(), std::size_t(4 * n)) << r.report;
  auto I = [&](int pass, int seg) { return cur[std::size_t(pass * n + seg - 1)]; };
  // Passes: 0 port a driven, 1 port b driven, 2 the source alone, 3 with the NT.
  const cplx y11(2e-3, -1e-3), y12(-5e-4, 3e-3), y22(1e-3, 4e-3);
  const cplx a11 = I(0, pa) + y11, a12 = I(1, pa) + y12;
  const cplx a21 = I(0, pb) + y12, a22 = I(1, pb) + y22;
  const cplx b1 = -I(2, pa), b2 = -I(2, pb);
  const cplx det = a11 * a22 - a12 * a21;
  const cplx va = (b1 * a22 - a12 * b2) / det, vb = (a11 * b2 - a21 * b1) / det;
  double imax = 0.0;
  for (int k = 1; k <= n; ++k) imax = std::max(imax, std::abs(I(3, k)));
  for (int k = 1; k <= n; ++k) {
    const cplx want = I(2, k) + I(0, k) * va + I(1, k) * vb;
    // 1e-8: one factored matrix, several routes; rounding only.
    EXPECT_LT(std::abs(I(3, k) - want), 1e-8 * imax) << "segment " << k;
  }
}

}  // namespace

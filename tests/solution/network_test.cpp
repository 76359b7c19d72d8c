// Network solution against circuit theory. The structure is replaced by a
// hand-made admittance matrix Ys between three port segments (the solver
// handed to netwk_with applies it), so the port algebra can be checked
// against the nodal equations of the same circuit: structure, NT and TL
// two-ports, voltage sources.
#include "solution/network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/report.h"
#include "support/structure_fixture.h"

namespace orv {
namespace {

using test::add_segment;
using test::reset_structure;

constexpr double kPi = 3.14159265358979323846;
const cplx cj(0.0, 1.0);
constexpr int N = 3;

// Structure admittances (mhos), symmetric as a reciprocal structure's are.
cplx Ys[N + 1][N + 1];
int nsolves = 0;

void set_structure(bool coupled) {
  reset_structure();
  data.wlam = 2.0;
  add_segment(0, 0, 0.0, 0, 0, 1, 0.05, 0.001, 1);
  add_segment(0.5, 0, 0.0, 0, 0, 1, 0.08, 0.001, 2);
  add_segment(1.0, 0, 0.0, 0, 0, 1, 0.06, 0.001, 3);
  netcx.neq = N;
  netcx.neq2 = 0;
  netcx.netnp = 1;
  netcx.iasym = 0;
  const cplx d[N + 1] = {0.0, cplx(8e-3, 3e-3), cplx(5e-3, -2e-3), cplx(6e-3, 1e-3)};
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j)
      Ys[i][j] = i == j ? d[i] : (coupled ? cplx(-1e-3 * (i + j), 4e-4 * i * j) : 0.0);
}

// b[j] = I_j / wlam with I = Ys V and V_i = -e_i * seglen_i * wlam, the
// applied field of a voltage V_i on segment i.
void hand_solver(cplx* b, bool, void*) {
  ++nsolves;
  cplx out[N + 1];
  for (int j = 1; j <= N; ++j) {
    out[j] = 0.0;
    for (int i = 1; i <= N; ++i) out[j] -= Ys[j][i] * data.seglen[i] * b[i];
  }
  for (int j = 1; j <= N; ++j) b[j] = out[j];
}

// Two-port admittances of a lossless line from its chain matrix
// [[cos bl, j Z0 sin bl], [j sin bl / Z0, cos bl]]: Y11 = Y22 = D/B,
// Y12 = -1/B (minus that for a crossed line), plus the end shunts.
void line_y(double z0, double len_m, cplx sh1, cplx sh2, bool crossed, cplx y[3][3]) {
  const double bl = 2 * kPi * len_m / data.wlam;
  const cplx a = std::cos(bl), b = cj * z0 * std::sin(bl), d = std::cos(bl);
  (void)a;
  y[1][1] = d / b + sh1;
  y[2][2] = d / b + sh2;
  y[1][2] = y[2][1] = (crossed ? 1.0 : -1.0) / b;
}

struct Card {
  int kind;       // 1 NT, 2 straight TL, 3 crossed TL
  int s1, s2;
  double f[6];    // the card's six reals as stored
};

void store_cards(const std::vector<Card>& cards) {
  netcx.nnet = int(cards.size());
  for (int c = 1; c <= netcx.nnet; ++c) {
    const Card& k = cards[c - 1];
    netcx.ntlk[c] = k.kind;
    netcx.iport1[c] = k.s1;
    netcx.iport2[c] = k.s2;
    netcx.yn11r[c] = k.f[0];
    netcx.yn11i[c] = k.f[1];
    netcx.yn12r[c] = k.f[2];
    netcx.yn12i[c] = k.f[3];
    netcx.yn22r[c] = k.f[4];
    netcx.yn22i[c] = k.f[5];
  }
}

// One applied-field source of v volts on segment seg; the port system is
// to be built anew.
void one_source(int seg, cplx v = 1.0) {
  vsorc.naf = 1;
  vsorc.iaf[1] = seg;
  vsorc.vaf[1] = v;
  netcx.netok = 0;
}

// Gaussian elimination with partial pivoting on an n x n system (n <= 3).
void gauss(int n, cplx a[N + 1][N + 1], cplx* x) {
  for (int c = 1; c <= n; ++c) {
    int p = c;
    for (int r = c + 1; r <= n; ++r)
      if (std::abs(a[r][c]) > std::abs(a[p][c])) p = r;
    std::swap(a[c], a[p]);
    std::swap(x[c], x[p]);
    for (int r = c + 1; r <= n; ++r) {
      const cplx f = a[r][c] / a[c][c];
      for (int k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
      x[r] -= f * x[c];
    }
  }
  for (int c = n; c >= 1; --c) {
    for (int k = c + 1; k <= n; ++k) x[c] -= a[c][k] * x[k];
    x[c] /= a[c][c];
  }
}

struct Expected {
  cplx v[N + 1], i[N + 1], iin[N + 1];
  double pin, pnet;
};

// Nodal solution: segments with a voltage source have that voltage, port
// segments without one are unknown nodes with Kirchhoff's current law
// (structure + network current = 0), other segments have no gap voltage.
Expected circuit(const std::vector<Card>& cards, int src, cplx vsrc) {
  cplx yn[N + 1][N + 1] = {};
  bool port[N + 1] = {};
  for (const Card& k : cards) {
    cplx y[3][3];
    if (k.kind == 1) {
      y[1][1] = cplx(k.f[0], k.f[1]);
      y[1][2] = y[2][1] = cplx(k.f[2], k.f[3]);
      y[2][2] = cplx(k.f[4], k.f[5]);
    } else {
      line_y(k.f[0], k.f[1], cplx(k.f[2], k.f[3]), cplx(k.f[4], k.f[5]), k.kind == 3, y);
    }
    const int s[3] = {0, k.s1, k.s2};
    for (int a = 1; a <= 2; ++a)
      for (int b = 1; b <= 2; ++b) yn[s[a]][s[b]] += y[a][b];
    port[k.s1] = port[k.s2] = true;
  }
  int node[N + 1], nn = 0;
  for (int s = 1; s <= N; ++s)
    if (port[s] && s != src) node[++nn] = s;
  cplx a[N + 1][N + 1], x[N + 1];
  for (int r = 1; r <= nn; ++r) {
    for (int c = 1; c <= nn; ++c) a[r][c] = Ys[node[r]][node[c]] + yn[node[r]][node[c]];
    x[r] = -(Ys[node[r]][src] + yn[node[r]][src]) * vsrc;
  }
  gauss(nn, a, x);
  Expected e{};
  e.v[src] = vsrc;
  for (int r = 1; r <= nn; ++r) e.v[node[r]] = x[r];
  for (int j = 1; j <= N; ++j) {
    for (int i = 1; i <= N; ++i) {
      e.i[j] += Ys[j][i] * e.v[i];
      e.iin[j] += (Ys[j][i] + yn[j][i]) * e.v[i];
    }
  }
  e.pin = 0.5 * (vsrc * std::conj(e.iin[src])).real();
  e.pnet = 0.0;
  for (int j = 1; j <= N; ++j) {
    cplx in = 0.0;
    for (int i = 1; i <= N; ++i) in += yn[j][i] * e.v[i];
    e.pnet += 0.5 * (e.v[j] * std::conj(in)).real();
  }
  return e;
}

struct NetCase {
  const char* name;
  bool coupled;
  int src;
  std::vector<Card> cards;
};

const double kQuarter = 0.5, kPoint3 = 0.6;  // metres at wlam = 2 m
const NetCase kCases[] = {
    {"NT, source on a port", true, 1, {{1, 1, 2, {2e-3, -1e-3, -5e-4, 3e-3, 1e-3, 4e-3}}}},
    {"NT, source elsewhere", true, 3, {{1, 1, 2, {2e-3, -1e-3, -5e-4, 3e-3, 1e-3, 4e-3}}}},
    {"quarter-wave line", true, 1, {{2, 1, 2, {50, kQuarter, 0, 0, 0, 0}}}},
    {"0.3-wave line with shunts", true, 1, {{2, 1, 2, {75, kPoint3, 1e-3, 2e-3, -3e-4, 5e-3}}}},
    {"crossed 0.3-wave line with shunts", true, 1,
     {{3, 1, 2, {75, kPoint3, 1e-3, 2e-3, -3e-4, 5e-3}}}},
    {"crossed line, source elsewhere", true, 3, {{3, 2, 1, {300, kPoint3, 0, 1e-3, 0, 0}}}},
    {"two cards on one port", true, 1,
     {{2, 1, 2, {50, kQuarter, 0, 0, 0, 0}}, {1, 2, 3, {1e-3, 1e-3, -2e-3, 0, 3e-3, -1e-3}}}},
};

TEST(Network, PortSolutionMatchesTheNodalEquations) {
  for (const NetCase& c : kCases) {
    set_structure(c.coupled);
    store_cards(c.cards);
    const cplx v(1.5, -0.5);
    one_source(c.src, v);
    vsorc.nsl = 0;
    cplx ecur[N + 1] = {};
    ecur[c.src] = -v / (data.seglen[c.src] * data.wlam);
    netwk_with(hand_solver, nullptr, ecur);
    const Expected e = circuit(c.cards, c.src, v);
    // 1e-8: two LU solutions of well-conditioned systems of order <= 3
    // against Gaussian elimination; both round at 1e-15.
    for (int j = 1; j <= N; ++j)
      EXPECT_TRUE(test::rel(ecur[j] * data.wlam, e.i[j], 1e-8)) << c.name << " segment " << j;
    EXPECT_TRUE(test::rel(netcx.zdrv, v / e.iin[c.src], 1e-8)) << c.name;
    EXPECT_LT(std::abs(netcx.pwin - e.pin) / std::abs(e.pin), 1e-8) << c.name;
    EXPECT_LT(std::abs(netcx.pwnet - e.pnet), 1e-8 * std::abs(e.pin)) << c.name;
  }
}

// A quarter-wave line inverts its load: Zin = Z0^2 / ZL, with ZL the
// structure's own impedance at port two in parallel with the end shunt.
TEST(Network, QuarterWaveLineIsAnImpedanceInverter) {
  set_structure(false);
  const double z0 = 50.0;
  const cplx sh2(2e-3, -1e-3);
  store_cards({{2, 1, 2, {z0, kQuarter, 0, 0, sh2.real(), sh2.imag()}}});
  one_source(1);
  cplx ecur[N + 1] = {};
  ecur[1] = -1.0 / (data.seglen[1] * data.wlam);
  netwk_with(hand_solver, nullptr, ecur);
  const cplx zl = 1.0 / (Ys[2][2] + sh2);
  const cplx zin = z0 * z0 / zl;
  const cplx want = 1.0 / (Ys[1][1] + 1.0 / zin);
  // 1e-8: cos(2 pi 0.25) with k to 10 digits is 5e-10, not 0.
  EXPECT_TRUE(test::rel(netcx.zdrv, want, 1e-8));
}

// The port system is built once; later excitations cost two solutions.
TEST(Network, PortSystemIsKeptWhileValid) {
  set_structure(true);
  store_cards(kCases[1].cards);
  one_source(3);
  cplx ecur[N + 1] = {};
  ecur[3] = -1.0 / (data.seglen[3] * data.wlam);
  nsolves = 0;
  netwk_with(hand_solver, nullptr, ecur);
  EXPECT_EQ(nsolves, 2 + 2);  // two unit solutions for ports 1 and 2
  const PortSystem ps = network_ports();
  EXPECT_EQ(ps.nteq, 2);
  EXPECT_EQ(ps.ntsc, 0);
  const cplx z1 = netcx.zdrv;
  netcx.netok = 1;
  for (auto& x : ecur) x = 0.0;
  ecur[3] = -1.0 / (data.seglen[3] * data.wlam);
  nsolves = 0;
  netwk_with(hand_solver, nullptr, ecur);
  EXPECT_EQ(nsolves, 2);
  EXPECT_EQ(netcx.zdrv, z1);  // the same arithmetic on the kept factors
}

TEST(Network, TransmissionLineAdmittances) {
  set_structure(false);
  store_cards({{2, 1, 2, {50, kPoint3, 1e-3, 2e-3, -3e-4, 5e-3}},
               {3, 1, 2, {50, kPoint3, 1e-3, 2e-3, -3e-4, 5e-3}}});
  cplx y11, y12, y22, x11, x12, x22, want[3][3];
  network_admittances(1, y11, y12, y22);
  network_admittances(2, x11, x12, x22);
  line_y(50, kPoint3, cplx(1e-3, 2e-3), cplx(-3e-4, 5e-3), false, want);
  // 1e-9: the routine's k is 2 pi to 10 digits.
  EXPECT_TRUE(test::rel(y11, want[1][1], 1e-9));
  EXPECT_TRUE(test::rel(y12, want[1][2], 1e-9));
  EXPECT_TRUE(test::rel(y22, want[2][2], 1e-9));
  EXPECT_EQ(x12, -y12);  // crossed: only the sign of Y12
  EXPECT_EQ(x11, y11);
  EXPECT_EQ(x22, y22);
}

// The report of the network solution with the asymmetry check asked for:
// an NT card between segments 1 and 2 (Y11 = Y22 = 1e-3, Y12 = 0) and 1 V
// on segment 3.
std::string asymmetry_report() {
  store_cards({{1, 1, 2, {1e-3, 0, 0, 0, 1e-3, 0}}});
  one_source(3);
  netcx.iasym = 1;
  cplx ecur[N + 1] = {};
  report_capture_begin();
  netwk_with(hand_solver, nullptr, ecur);
  return report_capture_text();
}

// The asymmetry report: a structure whose Y12 and Y21 differ by 2 per cent
// between segments 1 and 3 (Y23 = Y32, Y12 = Y21) reports 0.02 for the pair
// named later-listed first, and the rms over the three pairs.
TEST(Network, AsymmetryReportNamesTheWorstPair) {
  set_structure(true);
  Ys[3][1] = Ys[1][3] * 1.02;
  const std::string text = asymmetry_report();
  // a = |(A31 - A13)/A31| = 0.02/1.02; rms = sqrt(2 a^2 / 6).
  const double a = 0.02 / 1.02, rms = std::sqrt(2 * a * a / 6);
  char want[200];
  std::snprintf(want, sizeof want,
                "   MAXIMUM RELATIVE ASYMMETRY OF THE DRIVING POINT ADMITTANCE MATRIX IS%10.3E"
                " FOR SEGMENTS    3 AND    1\n   RMS RELATIVE ASYMMETRY IS%10.3E\n",
                a, rms);
  EXPECT_NE(text.find(want), std::string::npos) << text << want;
  netcx.iasym = 0;
}

// Without voltage sources (a plane wave, say) the port table is printed but
// not the input parameters, and pwin stays 0; with netnp set the port table
// goes, while zdrv and pwnet are still computed.
TEST(Network, PortTableWithoutSourcesAndWithNetnp) {
  set_structure(true);
  store_cards(kCases[0].cards);
  vsorc.naf = vsorc.nsl = 0;
  for (int pass = 0; pass < 2; ++pass) {
    netcx.netok = 0;
    netcx.netnp = pass;
    netcx.zdrv = 0.0;
    cplx ecur[N + 1] = {0.0, cplx(0.3, 0.1), cplx(-0.2, 0.4), cplx(0.1, 0.0)};
    report_capture_begin();
    netwk_with(hand_solver, nullptr, ecur);
    const std::string text = report_capture_text();
    EXPECT_EQ(text.find("NETWORK CONNECTION POINTS") != std::string::npos, pass == 0) << text;
    EXPECT_EQ(text.find("ANTENNA INPUT PARAMETERS"), std::string::npos);
    EXPECT_EQ(netcx.pwin, 0.0);
    EXPECT_NE(netcx.zdrv, 0.0);   // the last port row's impedance
    EXPECT_NE(netcx.pwnet, 0.0);  // power the structure gives the network
  }
  netcx.netnp = 1;
}

// Ports that do not couple at all are symmetric, not 0/0.
TEST(Network, AsymmetryOfUncoupledPortsIsZero) {
  set_structure(false);
  const std::string text = asymmetry_report();
  EXPECT_NE(text.find("ADMITTANCE MATRIX IS 0.000E+00"), std::string::npos) << text;
  EXPECT_NE(text.find("RMS RELATIVE ASYMMETRY IS 0.000E+00"), std::string::npos) << text;
  netcx.iasym = 0;
}

// 257 distinct port segments: the limit stops the run before any port is
// stored past the arrays.
TEST(NetworkDeathTest, TooManyPortsStops) {
  EXPECT_EXIT(
      {
        reset_structure();
        for (int i = 1; i <= 300; ++i) add_segment(i, 0, 0, 0, 0, 1, 0.05, 0.001);
        netcx.neq = 300;
        netcx.neq2 = 0;
        netcx.nnet = 129;
        for (int c = 1; c <= 129; ++c) {
          netcx.ntlk[c] = 1;
          netcx.iport1[c] = 2 * c - 1;
          netcx.iport2[c] = 2 * c;
          netcx.yn11r[c] = 1e-3;
        }
        netcx.netok = 0;
        netcx.iasym = 0;
        static cplx e[301];
        netwk_with([](cplx*, bool, void*) {}, nullptr, e);
        std::exit(3);  // not reached
      },
      ::testing::ExitedWithCode(0), "");
}

// A network that cancels the structure at its only equation port makes the
// port system singular: reported and stopped, never solved with garbage.
TEST(NetworkDeathTest, SingularPortSystemStops) {
  EXPECT_EXIT(
      {
        set_structure(false);
        const cplx y = -Ys[2][2];
        store_cards({{1, 1, 2, {0, 0, 1e-3, 0, y.real(), y.imag()}}});
        one_source(1);
        cplx ecur[N + 1] = {};
        netwk_with(hand_solver, nullptr, ecur);
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orv

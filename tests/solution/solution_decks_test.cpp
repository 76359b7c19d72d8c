// Whole-process decks: dipole convergence, power balance against the
// averaged pattern, the receiving pattern of a short dipole, the current of
// an isolated patch, and the slope-discontinuity source.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/deck_run.h"

namespace {

using cplx = std::complex<double>;
using namespace orv::test;
constexpr double kPi = 3.14159265358979323846;

TEST(SolutionDecks, DipoleImpedanceConverges) {
  const DeckRun r = run_fixture("solution/decks/dipole_convergence.deck", 500);
  ASSERT_EQ(r.status, 0);
  // One table of one row per structure, the source on tag 1.
  const auto tables = input_tables(r.report);
  ASSERT_EQ(tables.size(), 5u) << r.report;
  for (const auto& t : tables) {
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].tag, 1);
  }
  cplx z[4];
  for (int k = 0; k < 4; ++k) {
    z[k] = tables[std::size_t(k)][0].z;
    EXPECT_GT(z[k].real(), 70.0) << tables[std::size_t(k)][0].text;
    EXPECT_LT(z[k].real(), 90.0) << tables[std::size_t(k)][0].text;
  }
  for (int k = 2; k < 4; ++k) EXPECT_LT(std::abs(z[k] - z[k - 1]), std::abs(z[k - 1] - z[k - 2]));
  // Resonance between 0.46 (41 segments, last structure) and 0.50.
  EXPECT_LT(tables[4][0].z.imag(), 0.0);
  EXPECT_GT(z[2].imag(), 0.0);
}

// Input power = radiated power (the average power gain over the sphere
// times the input power) + structure loss; the loss of the resistors alone
// is the sum of 0.5 R |I|^2 over the currents of the plot file.
TEST(SolutionDecks, LossyDipolePowerBalances) {
  const DeckRun r = run_fixture("solution/decks/lossy_dipole.deck", 500);
  ASSERT_EQ(r.status, 0);
  const auto pin = values_after(r.report, "INPUT POWER   =");
  const auto loss = values_after(r.report, "STRUCTURE LOSS=");
  const auto gain = values_after(r.report, "AVERAGE POWER GAIN=");
  ASSERT_EQ(pin.size(), 2u);
  ASSERT_EQ(loss.size(), 2u);
  ASSERT_EQ(gain.size(), 2u) << r.report;
  for (int k = 0; k < 2; ++k) {
    // 5e-3: the 5-degree pattern grid and the point-matched solution each
    // conserve power to about 1e-3.
    EXPECT_LT(std::abs(pin[std::size_t(k)] * (1.0 - gain[std::size_t(k)]) - loss[std::size_t(k)]),
              5e-3 * pin[std::size_t(k)])
        << k;
  }
  EXPECT_GT(loss[1], loss[0]);  // the conductivity adds loss
  const auto cur = plot_currents(r.plot);
  ASSERT_GE(cur.size(), 21u);
  const double ploss = 0.5 * 20.0 * (std::norm(cur[4]) + std::norm(cur[14]));
  // 1e-4: the table prints five digits.
  EXPECT_LT(std::abs(ploss - loss[0]), 1e-4 * loss[0]);
}

// A line current of half length h receives as sin(t) times the mean of
// exp(j k z cos t) over its current: 1 - (k h cos t)^2 / 12 for a
// triangular current.
TEST(SolutionDecks, ShortDipoleReceivingPattern) {
  const DeckRun r = run_fixture("solution/decks/receiving_pattern.deck", 500);
  ASSERT_EQ(r.status, 0);
  const auto head = lines_with(r.report, "SEGMENT NO.=    3");
  EXPECT_EQ(head.size(), 1u) << r.report;
  const double kh = 2 * kPi * 0.05;
  int rows = 0;
  for (int k = 1; k <= 6; ++k) {
    char th[16];
    std::snprintf(th, sizeof th, "%7.2f", 15.0 * k);
    const auto lines = lines_with(r.report, std::string(20, ' ') + th + "      0.00");
    ASSERT_EQ(lines.size(), 1u) << th;
    const double mag = std::atof(lines[0].c_str() + 48);
    const double t = 15.0 * k * kPi / 180;
    const double want = std::sin(t) * (1 - kh * kh * std::cos(t) * std::cos(t) / 12);
    // 5e-4: the current is not exactly triangular; the table prints 5 digits.
    EXPECT_NEAR(mag, want, 5e-4) << lines[0];
    ++rows;
  }
  EXPECT_EQ(rows, 6);
  // Broadside is the maximum: 0 dB.
  EXPECT_EQ(lines_with(r.report, "  90.00      0.00       0.00     1.0000E+00").size(), 1u);
}

// J = 2 n x H_inc on an isolated patch (normal +z) at the origin.
TEST(SolutionDecks, IsolatedPatchCurrent) {
  const DeckRun r = run_fixture("solution/decks/isolated_patch.deck", 500);
  ASSERT_EQ(r.status, 0);
  const auto j = plot_currents(r.plot);
  ASSERT_EQ(j.size(), 3u) << r.report;
  const double th = 30 * kPi / 180, ph = 40 * kPi / 180, eta = 20 * kPi / 180;
  const double p[3] = {std::cos(eta) * std::cos(th) * std::cos(ph) - std::sin(eta) * std::sin(ph),
                       std::cos(eta) * std::cos(th) * std::sin(ph) + std::sin(eta) * std::cos(ph),
                       -std::cos(eta) * std::sin(th)};
  const double w[3] = {-std::sin(th) * std::cos(ph), -std::sin(th) * std::sin(ph), -std::cos(th)};
  // The system's free-space impedance is 376.73 ohms (its patch rows use
  // 1/376.73 to ten digits), 8e-7 below the exact value.
  const double eta0 = 376.73;
  const double hx = (w[1] * p[2] - w[2] * p[1]) / eta0, hy = (w[2] * p[0] - w[0] * p[2]) / eta0;
  const cplx want[3] = {-2 * hy, 2 * hx, 0.0};
  for (int c = 0; c < 3; ++c)
    // 1e-8 of |J|: 1/376.73 and degrees to radians held to ten digits.
    EXPECT_LT(std::abs(j[std::size_t(c)] - want[c]), 1e-8 * std::abs(want[0]) + 1e-15) << c;
  EXPECT_EQ(lines_with(r.report, "SURFACE PATCH CURRENTS").size(), 1u);
}

// The slope-discontinuity source at the centre keeps the current symmetric
// and its impedance's phase within a degree of the applied-field source's
// (the magnitudes differ by the source model's voltage scale); two sources
// superpose.
TEST(SolutionDecks, SlopeDiscontinuitySource) {
  const DeckRun r = run_fixture("solution/decks/slope_source.deck", 500);
  ASSERT_EQ(r.status, 0);
  const auto cur = plot_currents(r.plot);
  ASSERT_EQ(cur.size(), 80u) << r.report;
  double imax = 0;
  for (int i = 0; i < 20; ++i) imax = std::max(imax, std::abs(cur[std::size_t(i)]));
  for (int i = 0; i < 10; ++i)
    // 1e-6: the mirrored segments' positions round differently.
    EXPECT_LT(std::abs(cur[std::size_t(i)] - cur[std::size_t(19 - i)]), 1e-6 * imax) << i;
  // Four tables, the first with the one slope source at segment 11 (its
  // row marked with the asterisk).
  const auto tables = input_tables(r.report);
  ASSERT_EQ(tables.size(), 4u) << r.report;
  ASSERT_EQ(tables[0].size(), 1u);
  const auto& row = tables[0][0];
  EXPECT_TRUE(row.slope) << row.text;
  EXPECT_EQ(row.tag, 1);
  EXPECT_EQ(row.seg, 11);
  const cplx zs = row.z;
  const cplx za(84.8234, 48.0326);  // 21 segments, applied field (the convergence deck)
  EXPECT_LT(std::abs(std::arg(zs) - std::arg(za)) * 180 / kPi, 1.0) << row.text;
  for (int i = 0; i < 20; ++i) {
    const cplx sum = cur[std::size_t(20 + i)] + cur[std::size_t(40 + i)];
    // 1e-12 of the largest: three solutions with one factorisation; the
    // plot file carries 17 digits.
    EXPECT_LT(std::abs(cur[std::size_t(60 + i)] - sum), 1e-12 * imax + 1e-15) << i;
  }
}

// Lines after the first line containing `from`, up to the first empty one
// that follows at least one non-empty line.
std::vector<std::string> block_after(const std::string& text, const std::string& from) {
  std::vector<std::string> out;
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return out;
  std::istringstream s(text.substr(text.find('\n', at) + 1));
  for (std::string line; std::getline(s, line);) {
    if (line.find_first_not_of(' ') == std::string::npos) {
      if (!out.empty()) break;
      continue;
    }
    out.push_back(line);
  }
  return out;
}

// 60 frequencies with normalisation: 50 rows after the truncation line,
// normalised to the largest stored magnitude; 210 incidences: 200 rows;
// a single frequency prints no impedance table.
TEST(SolutionDecks, StoresTruncateWithTheirMessages) {
  const DeckRun r = run_fixture("solution/decks/tables_truncation.deck", 500);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(lines_with(r.report, "INPUT IMPEDANCE DATA").size(), 1u);
  const auto rows = block_after(r.report, "STORAGE FOR IMPEDANCE NORMALIZATION TOO SMALL, ARRAY TRUNCATED");
  ASSERT_EQ(rows.size(), 50u) << r.report;
  double zmax = 0.0, nmax = 0.0;
  for (const auto& row : rows) {
    zmax = std::max(zmax, std::atof(row.substr(42, 15).c_str()));
    nmax = std::max(nmax, std::atof(row.substr(96, 15).c_str()));
  }
  EXPECT_EQ(rows.front().substr(0, 12), "     250.000");
  EXPECT_EQ(rows.back().substr(0, 12), "     348.000");  // 250 + 2 * 49
  const auto factor = values_after(r.report, "NORMALIZATION FACTOR=");
  ASSERT_GE(factor.size(), 1u);
  EXPECT_DOUBLE_EQ(factor[0], zmax);  // both printed to six digits
  EXPECT_DOUBLE_EQ(nmax, 1.0);
  const auto pat = block_after(r.report, "(DEG)        DB        MAGNITUDE");
  EXPECT_EQ(lines_with(r.report, "RECEIVING PATTERN STORAGE TOO SMALL,ARRAY TRUNCATED").size(), 1u);
  ASSERT_EQ(pat.size(), 200u);
  EXPECT_EQ(pat.back().substr(20, 20), "  90.00    162.00   ");  // incidence 200: theta 90, phi 9th
  EXPECT_EQ(lines_with(r.report, "RECEIVING PATTERN PARAMETERS").size(), 0u);  // PT 3: no rows
}

}  // namespace

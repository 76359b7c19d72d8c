// Whole runs over the Sommerfeld ground: the perfectly conducting limit of
// the input impedance, a sweep's later frequency against the same frequency
// alone, the ground wave at long range (against perfect ground over sea
// water, its fall with distance over poor ground, none over perfect ground
// after a finite one), and the near fields far out against the field at
// finite range.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/deck_run.h"

namespace orv {
namespace {

using test::DeckRun;
using test::input_impedance;
using test::lines_of;
using test::run_deck;
using test::without_times;

DeckRun run_ok(const std::string& deck, const std::string& name) {
  DeckRun r = run_deck(deck, name);
  EXPECT_EQ(r.status, 0) << r.err << r.report;
  EXPECT_NE(r.report.find("RUN TIME"), std::string::npos) << r.report;
  return r;
}

double num(const std::string& row, std::size_t at, std::size_t width) {
  return row.size() >= at + width ? std::atof(row.substr(at, width).c_str()) : std::nan("");
}

// The data rows of every table under heading: the lines after it that start
// with a number (optionally signed) in the first columns, up to the next
// blank line after them.
std::vector<std::string> table_rows(const std::string& report, const std::string& heading) {
  std::vector<std::string> rows;
  bool in = false;
  std::size_t here = 0;  // rows of the present table
  for (const std::string& l : lines_of(report)) {
    if (l.find(heading) != std::string::npos) {
      in = true;
      here = 0;
      continue;
    }
    if (!in) continue;
    const auto first = l.find_first_not_of(' ');
    const std::size_t d = first != std::string::npos && l[first] == '-' ? first + 1 : first;
    if (first != std::string::npos && first < 12 && d < l.size() &&
        std::isdigit(static_cast<unsigned char>(l[d]))) {
      rows.push_back(l);
      ++here;
    } else if (here > 0 && first == std::string::npos) {
      in = false;
    }
  }
  return rows;
}

// RP mode 1 rows "(3X,F9.2,2X,F7.2,2X,F9.2,1X,3(3X,1P,E11.4,2X,0P,F7.2))":
// the magnitude of field k (0 theta, 1 phi, 2 radial).
double mode1_mag(const std::string& row, int k) { return num(row, 36 + 23 * k, 11); }
// Near-field rows "(2X,3(2X,F9.4),1X,3(3X,1P,E11.4,2X,0P,F7.2))".
double near_mag(const std::string& row, int k) { return num(row, 39 + 23 * k, 11); }

const std::string kHorizontalDipole =
    "CM horizontal half-wave dipole a quarter wavelength over ground\nCE\n"
    "GW 1 21 -0.25 0. 0.25 0.25 0. 0.25 0.001\nGE 0\nFR 0 1 0 0 299.8\n";

// Over a ground of conductivity 1e4 mhos/m the Sommerfeld solution is the
// perfectly conducting ground: 0.5 % in input impedance (the residual is of
// the order of the surface impedance, 1e-3 here, and of the grid
// interpolation).
TEST(SommerfeldRuns, VeryHighConductivityIsPerfectGround) {
  const std::string tail = "EX 0 1 11 0 1.0 0.0\nXQ\nEN\n";
  const auto perfect = input_impedance(run_ok(kHorizontalDipole + "GN 1\n" + tail, "som_pec").report);
  const DeckRun som = run_ok(kHorizontalDipole + "GN 2 0 0 0 4 1e4\n" + tail, "som_1e4");
  EXPECT_NE(som.report.find("FINITE GROUND.  SOMMERFELD SOLUTION"), std::string::npos);
  const auto z = input_impedance(som.report);
  ASSERT_GT(std::abs(perfect), 0.0);
  EXPECT_LT(std::abs(z - perfect) / std::abs(perfect), 0.005) << z << " vs " << perfect;
}

// The section of one frequency: its frequency box to the efficiency line,
// with the timing line masked.
std::string frequency_section(const std::string& report, const std::string& box) {
  const auto b = report.find(box);
  const auto e = report.find("EFFICIENCY", b);
  if (b == std::string::npos || e == std::string::npos) return "(missing " + box + ")";
  return without_times(report.substr(b, e - b));
}

// The grids are made again at the second frequency of the sweep and the
// interpolation forgets the block it cached at the first: every printed
// digit of the second frequency equals the run of that frequency alone. (The
// sloping wire makes the last interpolation at 150 MHz and the first at 300
// MHz fall into the same block of grid 3, where a stale block would change
// the fifth digit of the impedance.)
TEST(SommerfeldRuns, SweepFrequencyEqualsThatFrequencyAlone) {
  const std::string head =
      "CM sloping wire over ground\nCE\nGW 1 11 0 0 0.3 0.2 0 0.6 0.001\nGE 0\n";
  const std::string tail = "GN 2 0 0 0 4 0.1\nEX 0 1 6 0 1.0 0.0\nXQ\nEN\n";
  const DeckRun sweep = run_ok(head + "FR 1 2 0 0 150 2\n" + tail, "som_sweep");
  const DeckRun alone = run_ok(head + "FR 0 1 0 0 300\n" + tail, "som_alone");
  const std::string box = "FREQUENCY= 3.0000E+02 MHZ";
  EXPECT_EQ(frequency_section(sweep.report, box), frequency_section(alone.report, box));
}

// A stored model over the Sommerfeld ground (its grids go into the file and
// come back with it) continued by a second wire gives the input impedance
// of the whole structure filled at once, to every printed digit.
TEST(SommerfeldRuns, StoredModelContinuedEqualsTheWholeStructure) {
  const std::string wire1 = "GW 1 11 0 0 0.1 0 0 0.6 0.002\n";
  const std::string wire2 = "GW 2 9 0.3 0 0.3 0.3 0.4 0.3 0.002\n";
  const std::string ground = "FR 0 1 0 0 299.8\nGN 2 0 0 0 10 0.01\n";
  const std::string run = "EX 0 1 5 0 1\nXQ\nEN\n";
  const DeckRun stored = run_ok("CM stored part\nCE\n" + wire1 + "GE 0\n" + ground +
                                    "WG\nNX\nCM continued\nCE\nGF\n" + wire2 + "GE 0\n" + run,
                                "som_ngf");
  const DeckRun whole =
      run_ok("CM whole\nCE\n" + wire1 + wire2 + "GE 0\n" + ground + run, "som_ngf_whole");
  const auto zs = input_impedance(stored.report), zw = input_impedance(whole.report);
  EXPECT_EQ(zs, zw);
  EXPECT_GT(std::abs(zw), 0.0);
}

// A 10 m vertical monopole on the ground at 1 MHz (wavelength 300 m).
std::string monopole(const std::string& ground, const std::string& patterns) {
  return "CM short monopole at 1 MHz\nCE\nGW 1 4 0 0 0 0 0 10 0.01\nGE 1\nFR 0 1 0 0 1\n" +
         ground + "\nEX 0 1 1 0 1\n" + patterns + "EN\n";
}

// Over sea water (epsilon 80, sigma 5) at 10 km the numerical distance is
// about 1e-3, so the ground wave at the surface is the field over perfect
// ground at the horizon: |E theta| of RP mode 1 at height 0 against RP mode
// 0 at theta 90 and the same range over GN 1, within 2 % (both print four
// or more digits; the ground loss changes the base current by 0.01 %).
TEST(SommerfeldRuns, GroundWaveOverSeaWaterIsThePerfectGroundField) {
  const DeckRun sea = run_ok(monopole("GN 2 0 0 0 80 5", "RP 1 1 1 0 0 0 0 0 10000\n"), "som_sea");
  const DeckRun pec = run_ok(monopole("GN 1", "RP 0 1 1 0 90 0 0 0 10000\n"), "som_sea_pec");
  const auto rows = table_rows(sea.report, "RADIATED FIELDS NEAR GROUND");
  ASSERT_EQ(rows.size(), 1u) << sea.report;
  const double e1 = mode1_mag(rows[0], 0);
  const auto prow = table_rows(pec.report, "RADIATION PATTERNS");
  ASSERT_EQ(prow.size(), 1u) << pec.report;
  // "(1X,F7.2,F9.2,3X,3F8.2,F11.5,F9.2,2X,A6,2(1P,E15.5,0P,F9.2))".
  const double e0 = num(prow[0], 72, 15);
  ASSERT_GT(e0, 0.0);
  EXPECT_LT(std::abs(e1 - e0) / e0, 0.02) << e1 << " vs " << e0;
}

// Over perfect ground the field at finite range is the space wave, whatever
// finite ground an earlier GN card of the structure described: RP mode 1
// over GN 1 after a run over GN 2 prints the row of GN 1 alone, every digit.
TEST(SommerfeldRuns, FiniteRangeOverPerfectGroundAfterAFiniteGround) {
  const std::string rp = "RP 1 1 1 0 0 0 0 0 10000\n";
  const DeckRun both = run_ok(monopole("GN 2 0 0 0 4 0.001", rp + "GN 1\n" + rp), "som_then_pec");
  const DeckRun pec = run_ok(monopole("GN 1", rp), "som_pec_alone");
  const auto rows = table_rows(both.report, "RADIATED FIELDS NEAR GROUND");
  const auto alone = table_rows(pec.report, "RADIATED FIELDS NEAR GROUND");
  ASSERT_EQ(rows.size(), 2u) << both.report;
  ASSERT_EQ(alone.size(), 1u) << pec.report;
  EXPECT_EQ(rows[1], alone[0]);
}

// Over poor ground (epsilon 4, sigma 0.001) the numerical distance at 20 km
// is about 11: the surface wave is in its far regime, where it falls as
// 1/R^2, a factor of 4 per doubling of range (the next term of Norton's
// series adds about 3/(4p), 7 % at 20 km): each doubling from 20 to 80 km
// within 10 % of 4.
TEST(SommerfeldRuns, GroundWaveFallsByFourPerDoubling) {
  const DeckRun r = run_ok(monopole("GN 2 0 0 0 4 0.001",
                                    "RP 1 1 1 0 0 0 0 0 20000\nRP 1 1 1 0 0 0 0 0 40000\n"
                                    "RP 1 1 1 0 0 0 0 0 80000\n"),
                           "som_falloff");
  const auto rows = table_rows(r.report, "RADIATED FIELDS NEAR GROUND");
  ASSERT_EQ(rows.size(), 3u) << r.report;
  for (int k = 0; k < 2; ++k) {
    const double ratio = mode1_mag(rows[k], 0) / mode1_mag(rows[k + 1], 0);
    EXPECT_NEAR(ratio, 4.0, 0.4) << rows[k] << "\n" << rows[k + 1];
  }
}

// A short vertical dipole 0.3 to 0.5 m over epsilon 10, sigma 0.01 at
// 299.8 MHz, observed 50 wavelengths away and 1 wavelength high.
const std::string kFarPoint =
    "CM near field far out over Sommerfeld ground\nCE\nGW 1 5 0 0 0.3 0 0 0.5 0.001\nGE 0\n"
    "FR 0 1 0 0 299.8\nGN 2 0 0 0 10 0.01\nEX 0 1 3 0 1\n";

// The near field there (each segment by its ground-wave correction) and the
// field at finite range (the ground-wave sum of all segments) are two paths
// to one field: |E| within 3 % (they differ by the far-field phase
// approximation of the finite-range sum and by the near-field terms).
TEST(SommerfeldRuns, NearFieldFarOutIsTheFieldAtFiniteRange) {
  const DeckRun r = run_ok(kFarPoint + "NE 0 1 1 1 50 0 1\nRP 1 1 1 0 1 0 0 0 50\nEN\n", "som_ne_rp");
  const auto ne = table_rows(r.report, "NEAR ELECTRIC FIELDS");
  const auto rp = table_rows(r.report, "RADIATED FIELDS NEAR GROUND");
  ASSERT_EQ(ne.size(), 1u) << r.report;
  ASSERT_EQ(rp.size(), 1u) << r.report;
  double e2 = 0.0, f2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    e2 += near_mag(ne[0], k) * near_mag(ne[0], k);
    f2 += mode1_mag(rp[0], k) * mode1_mag(rp[0], k);
  }
  ASSERT_GT(f2, 0.0);
  EXPECT_LT(std::abs(std::sqrt(e2 / f2) - 1.0), 0.03) << ne[0] << "\n" << rp[0];
}

// The magnetic field there, by differences of the electric field: the wave
// travels nearly along the ground, so |H y| = |E z| / eta within 1 % (the
// elevation is 1 degree and the near-field terms 0.3 %).
TEST(SommerfeldRuns, NearMagneticFieldFarOutIsTheTravellingWave) {
  const DeckRun r = run_ok(kFarPoint + "NE 0 1 1 1 50 0 1\nNH 0 1 1 1 50 0 1\nEN\n", "som_nh");
  const auto ne = table_rows(r.report, "NEAR ELECTRIC FIELDS");
  const auto nh = table_rows(r.report, "NEAR MAGNETIC FIELDS");
  ASSERT_EQ(ne.size(), 1u) << r.report;
  ASSERT_EQ(nh.size(), 1u) << r.report;
  const double eta = double(376.73f);
  const double ez = near_mag(ne[0], 2), hy = near_mag(nh[0], 1);
  ASSERT_GT(ez, 0.0);
  EXPECT_LT(std::abs(hy * eta / ez - 1.0), 0.01) << ne[0] << "\n" << nh[0];
}

}  // namespace
}  // namespace orv

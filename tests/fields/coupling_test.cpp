// The coupling between named segments (CP): the ISOLATION DATA table.
//
// In process, couple() is fed admittances chosen by hand, so that its lines
// can be rendered by hand and its guards seen. Whole runs of parallel
// half-wave dipoles check every row against a reference built here from the
// solved currents by another route (the simultaneous conjugate match of a
// two-port and the power ratio it gives), the collection rules, and what the
// row means: the load it names, put on the second dipole, takes the
// coupling's share of the input power.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "fields/coupling.h"
#include "support/checks.h"
#include "support/deck_run.h"

namespace orv {
namespace {

using test::DeckRun;
using test::lines_of;
using test::plot_currents;
using test::run_deck;
using test::value_after;

// ---- In process: admittances chosen by hand ---------------------------------

struct Named {
  int tag, pos, seg;  // CP fields and the segment they name
};

// Ten segments, tag 1 on 1..5 and tag 2 on 6..10.
void ten_segments() {
  data.nseg = 10;
  for (int i = 1; i <= 10; ++i) data.itag[i] = i <= 5 ? 1 : 2;
}

// Names the segments on a CP card and excites each in turn with 1 V; y[e][k]
// is the current on named segment k when e is excited. The wavelength 2
// and the voltage 1 keep cur * wlam / V exact. Returns the report text.
std::string collect_by_hand(const std::vector<Named>& named,
                            const std::vector<std::vector<cplx>>& y) {
  ten_segments();
  yparm.ncpl = int(named.size());
  yparm.icpl = 0;
  for (std::size_t k = 0; k < named.size(); ++k) {
    yparm.icptag[k + 1] = named[k].tag;
    yparm.icpseg[k + 1] = named[k].pos;
  }
  const double wlam = 2.0;
  report_capture_begin();
  for (std::size_t e = 0; e < named.size(); ++e) {
    cplx cur[11] = {};
    for (std::size_t k = 0; k < named.size(); ++k) cur[named[k].seg] = y[e][k] / wlam;
    vsorc.naf = 1;
    vsorc.nsl = 0;
    vsorc.iaf[1] = named[e].seg;
    vsorc.vaf[1] = 1.0;
    couple(cur, wlam);
  }
  const std::string text = report_capture_text();
  report_capture_end();
  return text;
}

// A reciprocal pair: self admittances a, b, mutual m both ways.
std::string pair_by_hand(cplx a, cplx b, cplx m) {
  return collect_by_hand({{1, 3, 3}, {2, 2, 7}}, {{a, m}, {m, b}});
}

const std::string kPair = "    1    3     3      2    2     7  ";  // 2(1X,I4,1X,I4,1X,I5,2X)

std::string heading_by_hand() {
  const auto b = [](int n) { return std::string(n, ' '); };
  return "\n\n\n" + b(36) + "- - - ISOLATION DATA - - -\n\n" + b(6) + "- - COUPLING BETWEEN - -" +
         b(8) + "MAXIMUM" + b(15) + "- - - FOR MAXIMUM COUPLING - - -\n" + b(12) + "SEG." +
         b(14) + "SEG." + b(3) + "COUPLING" + b(4) + "LOAD IMPEDANCE (2ND SEG.)" + b(7) +
         "INPUT IMPEDANCE\n" + b(2) + "TAG/SEG." + b(3) + "NO." + b(4) + "TAG/SEG." + b(3) +
         "NO." + b(6) + "(DB)" + b(8) + "REAL" + b(9) + "IMAG." + b(9) + "REAL" + b(9) +
         "IMAG.\n";
}

// y11 = y22 = 0.01 + 0.004j, y12 = 0.005: c = 1/7, Gmax = 7 - 4 sqrt(3)
// (-11.439 dB), zl = 1/(0.005 sqrt(3) - 0.004j) = 95.1676 + 43.9560j and by
// symmetry zin = conj(zl).
TEST(Coupling, HeadingAndRowLinesExactly) {
  const std::string text = pair_by_hand({0.01, 0.004}, {0.01, 0.004}, 0.005);
  EXPECT_EQ(text, heading_by_hand() + kPair +
                      "  -11.439     9.51676E+01  4.39560E+01   9.51676E+01 -4.39560E+01\n");
}

// Pairs outside 0 <= c <= 1 and pairs with nothing to divide by: the error
// row or the decibel floor, always with finite numbers.
TEST(Coupling, DegeneratePairsPrintFiniteLines) {
  const std::string err = kPair + "**ERROR** COUPLING IS NOT BETWEEN 0 AND 1. (=";
  const double nan = std::nan("");
  struct Case {
    const char* name;
    cplx a, b, m;
    std::string row;
  } cases[] = {
      // Uncoupled: Gmax = 0, the floor double(-999.99f); the load cancels
      // the susceptance, zl = 1/conj(y22), and zin = 1/y11.
      {"uncoupled", {0.01, 0.004}, {0.01, 0.004}, 0.0,
       kPair + " -999.990     8.62069E+01  3.44828E+01   8.62069E+01 -3.44828E+01"},
      // No current anywhere: every quotient has a zero divisor and shows 0.
      {"no_current", 0.0, 0.0, 0.0,
       kPair + " -999.990     0.00000E+00  0.00000E+00   0.00000E+00  0.00000E+00"},
      // Lossless selves and Re y12^2 = 0: a zero denominator, c infinite.
      {"zero_denominator", {0.0, 0.005}, {0.0, 0.005}, {0.005, 0.005}, err + " 1.79769+308)"},
      // 2 g11 g22 < Re y12^2: c = 2.5e-5 / (2e-6 - 2.5e-5) = -1.0870.
      {"negative", 0.001, 0.001, 0.005, err + "-1.08696E+00)"},
      // 0 < 2 g11 g22 - Re y12^2 < |y12^2|: c = 2.5e-5 / 7e-6 = 3.5714.
      {"above_one", 0.004, 0.004, 0.005, err + " 3.57143E+00)"},
      // A NaN current (a singular matrix is not detected) fails the test too.
      {"nan", 0.01, 0.01, {nan, 0.0}, err + " 1.79769+308)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = pair_by_hand(c.a, c.b, c.m);
    EXPECT_EQ(text, heading_by_hand() + c.row + "\n");
  }
}

// The series c/2 + c^3/8 differs from the exact gain, written here without
// cancellation as c / (1 + sqrt(1 - c^2)), by c^5/16: relatively below
// 1.3e-9 under the threshold, so 1e-6 holds with room. Above it the exact
// form is used; at the threshold it loses ~4 of 16 digits to cancellation.
TEST(Coupling, SeriesBelowThresholdMatchesExactGain) {
  const double threshold = double(0.01f);
  for (double c : {1e-9, 1e-6, 1e-3, 0.005, std::nextafter(threshold, 0.0)}) {
    const double exact = c / (1.0 + std::sqrt(1.0 - c * c));
    EXPECT_NEAR(max_available_gain(c), exact, 1e-6 * exact) << c;
  }
  for (double c : {threshold, 0.3, 0.9, 1.0}) {
    const double exact = c / (1.0 + std::sqrt(1.0 - c * c));
    EXPECT_NEAR(max_available_gain(c), exact, 1e-10 * exact) << c;
  }
  EXPECT_EQ(max_available_gain(0.0), 0.0);
}

// ---- Whole runs on parallel half-wave dipoles -------------------------------

constexpr int kSegs = 11;  // per dipole; the centre segment is 6

// Dipoles along z, 0.5 m long, at x = xs (metres) and the default 299.8 MHz
// (one wavelength is 1 m). PL 1 1 writes every current to the plot file.
std::string dipoles(const std::vector<double>& xs, const std::string& controls) {
  std::ostringstream d;
  d << "CM parallel half-wave dipoles\nCE\n";
  for (std::size_t k = 0; k < xs.size(); ++k)
    d << "GW " << k + 1 << " " << kSegs << " " << xs[k] << " 0 -0.25 " << xs[k]
      << " 0 0.25 0.001\n";
  d << "GE 0\nPL 1 1 0 0\n" << controls << "EN\n";
  return d.str();
}

std::string ex_centre(int tag) { return "EX 0 " + std::to_string(tag) + " 6 0 1 0\n"; }

// The rows of every ISOLATION DATA table, split into fields.
std::vector<std::vector<std::vector<std::string>>> tables(const std::string& report) {
  std::vector<std::vector<std::vector<std::string>>> out;
  bool in = false;
  for (const std::string& l : lines_of(report)) {
    if (l.rfind("  TAG/SEG.   NO.    TAG/SEG.   NO.", 0) == 0) {
      out.emplace_back();
      in = true;
    } else if (in && l.empty()) {
      in = false;
    } else if (in) {
      std::istringstream f(l);
      std::vector<std::string> row;
      for (std::string w; f >> w;) row.push_back(w);
      out.back().push_back(row);
    }
  }
  return out;
}

// The segment currents (amperes) of each solution, in order, at full
// precision from the plot file.
std::vector<std::vector<cplx>> solutions(const DeckRun& r, int nseg) {
  const std::vector<cplx> all = plot_currents(r.plot);
  std::vector<std::vector<cplx>> out;
  for (std::size_t at = 0; at + nseg <= all.size(); at += nseg)
    out.emplace_back(all.begin() + at, all.begin() + at + nseg);
  return out;
}

// The maximum coupling of a reciprocal two-port of admittances y11, y22,
// y12 by the simultaneous conjugate match: with k = 2 g11 g22 - Re y12^2,
//   YL = sqrt(k^2 - |y12^2|^2) / (2 g11) + j (Im y12^2 / (2 g11) - b22),
// and the gain is the power in YL over the power into port 1.
struct Match {
  double db;
  cplx zl, zin;
};
Match conjugate_match(cplx y11, cplx y22, cplx y12) {
  const cplx s = y12 * y12;
  const double k = 2.0 * y11.real() * y22.real() - s.real();
  const cplx yl(std::sqrt(k * k - std::norm(s)) / (2.0 * y11.real()),
                s.imag() / (2.0 * y11.real()) - y22.imag());
  const cplx yin = y11 - s / (y22 + yl);
  const cplx v2 = -y12 / (y22 + yl);  // port 2 voltage for 1 V at port 1
  return {10.0 * std::log10(std::norm(v2) * yl.real() / yin.real()), 1.0 / yl, 1.0 / yin};
}

cplx field_pair(const std::vector<std::string>& row, int at) {
  return {std::atof(row[at].c_str()), std::atof(row[at + 1].c_str())};
}

// Checks one table row for the pair of dipoles (p, q), 1-based, from the
// 1 V solutions sol_p and sol_q that excited them.
void expect_row(const std::vector<std::string>& row, int p, int q, const std::vector<cplx>& sol_p,
                const std::vector<cplx>& sol_q) {
  ASSERT_EQ(row.size(), 11u);
  const int sp = (p - 1) * kSegs + 6, sq = (q - 1) * kSegs + 6;
  EXPECT_EQ(row[0] + " " + row[1] + " " + row[2], std::to_string(p) + " 6 " + std::to_string(sp));
  EXPECT_EQ(row[3] + " " + row[4] + " " + row[5], std::to_string(q) + " 6 " + std::to_string(sq));
  const cplx y11 = sol_p[sp - 1], y22 = sol_q[sq - 1];
  const cplx y12 = 0.5 * (sol_p[sq - 1] + sol_q[sp - 1]);
  const Match m = conjugate_match(y11, y22, y12);
  // The table prints 0.001 dB and 6 digits from the same currents: 0.01 dB
  // and 1e-4 leave room for nothing but the different route.
  EXPECT_NEAR(std::atof(row[6].c_str()), m.db, 0.01);
  EXPECT_TRUE(test::rel(field_pair(row, 7), m.zl, 1e-4)) << row[7] << " " << row[8];
  EXPECT_TRUE(test::rel(field_pair(row, 9), m.zin, 1e-4)) << row[9] << " " << row[10];
}

struct RunCase {
  const char* name;
  std::vector<double> xs;  // dipole positions, wavelengths
  std::string controls;
  std::vector<int> collected;  // the solutions (1-based) the table uses, per CP segment
};

std::vector<RunCase> run_cases() {
  const std::string cp2 = "CP 1 6 2 6\n";
  const std::string in_turn = ex_centre(1) + "XQ\n" + ex_centre(2) + "XQ\n";
  const std::string sweep = "FR 0 2 0 0 299.8 10\n";
  return {
      {"two_one_wavelength_apart", {0, 1}, cp2 + in_turn, {1, 2}},
      // Three rows in the order (1,2), (1,3), (2,3).
      {"three_segments", {0, 1, 2.5}, "CP 1 6 2 6\nCP 3 6\n" + in_turn + ex_centre(3) + "XQ\n",
       {1, 2, 3}},
      // The second named segment first is not the next expected one.
      {"out_of_order", {0, 1}, cp2 + ex_centre(2) + "XQ\n" + in_turn, {2, 3}},
      // Two sources in one excitation collect nothing, also when the second
      // is a slope-discontinuity source.
      {"two_sources_at_once", {0, 1}, cp2 + ex_centre(1) + ex_centre(2) + "XQ\n" + in_turn,
       {2, 3}},
      {"with_slope_source", {0, 1}, cp2 + ex_centre(1) + "EX 5 2 6 0 1 0\nXQ\n" + in_turn,
       {2, 3}},
      // A sweep collects at its first frequency only; after the table,
      // nothing more is collected.
      {"frequency_sweep", {0, 1}, cp2 + sweep + ex_centre(1) + "XQ\n" + sweep + ex_centre(2) +
       "XQ\n", {1, 3}},
      {"after_the_table", {0, 1}, cp2 + in_turn + in_turn, {1, 2}},
      // Weak coupling (c ~ 3e-5): the series form.
      {"twenty_wavelengths_apart", {0, 20}, cp2 + in_turn, {1, 2}},
  };
}

TEST(CouplingRun, RowsAgreeWithConjugateMatchOfTheCollectedSolutions) {
  for (const RunCase& c : run_cases()) {
    SCOPED_TRACE(c.name);
    const DeckRun r = run_deck(dipoles(c.xs, c.controls), std::string("coupling_") + c.name);
    ASSERT_EQ(r.status, 0) << r.err;
    const int nseg = kSegs * int(c.xs.size());
    const auto sol = solutions(r, nseg);
    const auto t = tables(r.report);
    ASSERT_EQ(t.size(), 1u) << r.report;
    const int n = int(c.collected.size());
    ASSERT_EQ(t[0].size(), std::size_t(n * (n - 1) / 2));
    int row = 0;
    for (int p = 1; p < n; ++p)
      for (int q = p + 1; q <= n; ++q) {
        SCOPED_TRACE(std::to_string(p) + "-" + std::to_string(q));
        ASSERT_LE(std::size_t(c.collected[q - 1]), sol.size());
        expect_row(t[0][row++], p, q, sol[c.collected[p - 1] - 1], sol[c.collected[q - 1] - 1]);
      }
  }
}

// Dipoles 20 wavelengths apart: c is far below 0.01, and the printed gain
// is that of the exact formula to the table's 0.001 dB (rounding 0.0005;
// the series is relatively within 1e-9 of the exact gain, 4e-9 dB).
TEST(CouplingRun, WeakCouplingUsesTheSeries) {
  const DeckRun r = run_deck(dipoles({0, 20}, "CP 1 6 2 6\n" + ex_centre(1) + "XQ\n" +
                                                   ex_centre(2) + "XQ\n"),
                             "coupling_weak");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto sol = solutions(r, 2 * kSegs);
  ASSERT_EQ(sol.size(), 2u);
  const cplx y11 = sol[0][5], y22 = sol[1][kSegs + 5];
  const cplx y12 = 0.5 * (sol[0][kSegs + 5] + sol[1][5]);
  const double c = std::norm(y12) / (2.0 * y11.real() * y22.real() - (y12 * y12).real());
  ASSERT_GT(c, 0.0);
  ASSERT_LT(c, 0.01);
  const double exact = c / (1.0 + std::sqrt(1.0 - c * c));
  EXPECT_NEAR(max_available_gain(c), exact, 1e-6 * exact);
  const auto t = tables(r.report);
  ASSERT_EQ(t.size(), 1u);
  ASSERT_EQ(t[0].size(), 1u);
  EXPECT_NEAR(std::atof(t[0][0][6].c_str()), 10.0 * std::log10(exact), 0.0006);
}

// The row's load on the second dipole, driven at the first: the load takes
// the coupling's share of the input power (the power budget's structure
// loss over its input power) and the feed shows the row's input impedance.
// The table's 6 digits of zl move the gain only at second order (it is a
// maximum); the budget's 5 digits give 0.0004 dB: 0.02 dB and 0.1 % hold.
TEST(CouplingRun, TheRowsLoadTakesTheCouplingsShareOfThePower) {
  const DeckRun r = run_deck(dipoles({0, 1}, "CP 1 6 2 6\n" + ex_centre(1) + "XQ\n" +
                                                  ex_centre(2) + "XQ\n"),
                             "coupling_meaning_table");
  const auto t = tables(r.report);
  ASSERT_EQ(t.size(), 1u) << r.report;
  const std::vector<std::string>& row = t[0].at(0);
  const double db = std::atof(row[6].c_str());
  const cplx zin = field_pair(row, 9);

  const DeckRun l = run_deck(dipoles({0, 1}, "LD 4 2 6 6 " + row[7] + " " + row[8] + "\n" +
                                                  ex_centre(1) + "XQ\n"),
                             "coupling_meaning_load");
  ASSERT_EQ(l.status, 0) << l.err;
  const double pin = value_after(l.report, "INPUT POWER   =");
  const double pload = value_after(l.report, "STRUCTURE LOSS=");
  ASSERT_GT(pload, 0.0);
  EXPECT_NEAR(10.0 * std::log10(pload / pin), db, 0.02);
  // The input-parameter row "(2(1X,I5),1P,9E12.5)": impedance at columns
  // 61..72 and 73..84.
  const std::size_t at = l.report.find("ANTENNA INPUT PARAMETERS");
  ASSERT_NE(at, std::string::npos);
  const auto lines = lines_of(l.report.substr(at));
  ASSERT_GE(lines.size(), 5u);
  const std::string& feed = lines[4];
  ASSERT_GE(feed.size(), 84u) << feed;
  const cplx zfeed(std::atof(feed.substr(60, 12).c_str()), std::atof(feed.substr(72, 12).c_str()));
  EXPECT_TRUE(test::rel(zfeed, zin, 1e-3)) << feed;
}

}  // namespace
}  // namespace orv

// Whole runs of orvsolve-500, whose store is too small for these decks, so
// the matrix goes to scratch files (storage cases 3, 4 and 5), against a
// program that holds the same matrix in core (cases 1 and 2). Segment
// currents are compared from the plot-data records (17 significant digits),
// input impedances as V/I at the source segments, and the input-parameter
// rows of the report as text.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/deck_run.h"

namespace {

using cd = std::complex<double>;

struct RunResult {
  std::string report;
  std::vector<cd> currents;  // segment currents, one plot record per segment
};

// Runs program maxMAT on the deck in a directory of its own.
RunResult run_program(int maxmat, const std::string& deck) {
  const auto run = orv::test::run_fixture("solution/decks/" + deck, maxmat);
  EXPECT_EQ(run.status, 0) << "orvsolve-" << maxmat << " on " << deck;
  return {run.report, orv::test::plot_currents(run.plot)};
}

struct DeckCase {
  const char* deck;
  int incore;               // program that holds the matrix in core
  const char* storage_line; // a line that shows the out-of-core case
  bool blocked_lu;          // factored by the block-pair LU (cases 3, 5)
};

void PrintTo(const DeckCase& c, std::ostream* os) { *os << c.deck; }

class OutcoreProcess : public ::testing::TestWithParam<DeckCase> {};

TEST_P(OutcoreProcess, CurrentsAndInputImpedanceAgreeWithInCore) {
  const DeckCase c = GetParam();
  const RunResult file = run_program(500, c.deck);
  const RunResult core = run_program(c.incore, c.deck);

  EXPECT_NE(file.report.find(c.storage_line), std::string::npos) << c.storage_line;
  EXPECT_EQ(core.report.find("MATRIX FILE STORAGE"), std::string::npos);
  EXPECT_EQ(file.report.find(" CP TIME TAKEN FOR FACTORIZATION = ") != std::string::npos,
            c.blocked_lu);
  EXPECT_EQ(file.report.find("PIVOT("), std::string::npos);

  ASSERT_FALSE(core.currents.empty());
  ASSERT_EQ(file.currents.size(), core.currents.size());
  double imax = 0;
  for (cd z : core.currents) imax = std::max(imax, std::abs(z));
  // Both are LU solutions of the same matrix, differing by rounding only
  // (cond * eps, about 1e-12 here); 1e-9 relative is the bound the two
  // storage schemes must meet. Currents below 1e-6 of the largest are held
  // to 1e-9 of the largest.
  for (std::size_t i = 0; i < core.currents.size(); ++i) {
    const double ref = std::max(std::abs(core.currents[i]), 1e-6 * imax);
    EXPECT_LE(std::abs(file.currents[i] - core.currents[i]), 1e-9 * ref)
        << "segment " << i + 1 << ": " << file.currents[i] << " vs " << core.currents[i];
  }

  // Input impedance V/I at every source segment, same bound.
  const auto rows_file = orv::test::input_rows(file.report);
  const auto rows_core = orv::test::input_rows(core.report);
  ASSERT_FALSE(rows_core.empty());
  ASSERT_EQ(rows_file.size(), rows_core.size());
  for (std::size_t k = 0; k < rows_core.size(); ++k) {
    EXPECT_EQ(rows_file[k].text, rows_core[k].text);
    const int s = rows_core[k].seg;
    ASSERT_GE(s, 1);
    ASSERT_LE(std::size_t(s), core.currents.size());
    const cd zf = rows_file[k].v / file.currents[s - 1];
    const cd zc = rows_core[k].v / core.currents[s - 1];
    EXPECT_LE(std::abs(zf - zc), 1e-9 * std::abs(zc)) << "segment " << s << ": " << zf << " vs " << zc;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Decks, OutcoreProcess,
    ::testing::Values(
        // 600 unknowns: case 3 in three blocks.
        DeckCase{"outcore_600.deck", 1500,
                 " MATRIX FILE STORAGE -  NO. BLOCKS=    3 COLUMNS PER BLOCK=  208 COLUMNS IN LAST "
                 "BLOCK=  184",
                 true},
        // 2000 unknowns: case 3 in 33 blocks.
        DeckCase{"outcore_2000.deck", 3000,
                 " MATRIX FILE STORAGE -  NO. BLOCKS=   33 COLUMNS PER BLOCK=   62 COLUMNS IN LAST "
                 "BLOCK=   16",
                 true},
        // Four plane-symmetric cells of 300: each mode matrix in core (case 4).
        DeckCase{"outcore_case4.deck", 1500, " SUBMATRICIES FIT IN CORE", false},
        // Two plane-symmetric cells of 520: mode matrices in blocks (case 5).
        DeckCase{"outcore_case5.deck", 1500,
                 " SUBMATRIX PARTITIONING -  NO. BLOCKS=    3 COLUMNS PER BLOCK=  240 COLUMNS IN "
                 "LAST BLOCK=   40",
                 true},
        // Rotational symmetry (a complex transform): three cells of 300 in
        // case 4, three cells of 510 in case 5.
        DeckCase{"outcore_rot4.deck", 1500, " SUBMATRICIES FIT IN CORE", false},
        DeckCase{"outcore_rot5.deck", 1500,
                 " SUBMATRIX PARTITIONING -  NO. BLOCKS=    3 COLUMNS PER BLOCK=  245 COLUMNS IN "
                 "LAST BLOCK=   20",
                 true}),
    [](const ::testing::TestParamInfo<DeckCase>& i) {
      std::string n = i.param.deck;
      return n.substr(0, n.find('.'));
    });

}  // namespace

// Whole runs: a structure made symmetric by the geometry cards (plane and
// rotational) gives the input impedances of the same structure written out
// wire by wire, under an excitation that is not symmetric. This ties the
// geometry's numbering of the cells to the fill's and the solution's
// symmetry transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/deck_run.h"

namespace orv {
namespace {

using test::DeckRun;
using test::input_rows;
using test::run_deck;

const char* kTail =
    "GE 0\n"
    "FR 0 1 0 0 299.8\n"
    "EX 0 1 4 0 1\n"
    "EX 0 3 8 0 0.5 0.3\n"
    "XQ\n"
    "EN\n";

struct DeckPair {
  const char* name;
  std::string symmetric, explicit_;
};

class SymmetricDeck : public ::testing::TestWithParam<DeckPair> {};

TEST_P(SymmetricDeck, GivesTheImpedancesOfTheExplicitStructure) {
  const DeckPair& d = GetParam();
  const DeckRun a = run_deck(d.symmetric + kTail, std::string(d.name) + "_sym");
  const DeckRun b = run_deck(d.explicit_ + kTail, std::string(d.name) + "_full");
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_NE(a.report.find("SYMMETRY FLAG"), std::string::npos);
  const auto pa = input_rows(a.report), pb = input_rows(b.report);
  ASSERT_EQ(pa.size(), 2u);
  ASSERT_EQ(pb.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(pa[k].tag, pb[k].tag);
    EXPECT_EQ(pa[k].seg, pb[k].seg);
    // Printed to 6 significant digits: agreement to 2e-5 of |Z|.
    const double zs = std::abs(pb[k].z);
    EXPECT_NEAR(pa[k].z.real(), pb[k].z.real(), 2e-5 * zs) << "port " << k;
    EXPECT_NEAR(pa[k].z.imag(), pb[k].z.imag(), 2e-5 * zs) << "port " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cards, SymmetricDeck,
    ::testing::Values(
        DeckPair{"TwoPlanes",
                 "CM plane symmetry\nCE\n"
                 "GW 1 3 0.1 0.05 -0.2 0.3 0.2 0.0 0.01\n"
                 "GW 1 9 0.3 0.2 0.0 0.15 0.35 0.25 0.002\n"
                 "GX 1 110\n",
                 "CM the same, wire by wire\nCE\n"
                 "GW 1 3 0.1 0.05 -0.2 0.3 0.2 0.0 0.01\n"
                 "GW 1 9 0.3 0.2 0.0 0.15 0.35 0.25 0.002\n"
                 "GW 2 3 0.1 -0.05 -0.2 0.3 -0.2 0.0 0.01\n"
                 "GW 2 9 0.3 -0.2 0.0 0.15 -0.35 0.25 0.002\n"
                 "GW 3 3 -0.1 0.05 -0.2 -0.3 0.2 0.0 0.01\n"
                 "GW 3 9 -0.3 0.2 0.0 -0.15 0.35 0.25 0.002\n"
                 "GW 4 3 -0.1 -0.05 -0.2 -0.3 -0.2 0.0 0.01\n"
                 "GW 4 9 -0.3 -0.2 0.0 -0.15 -0.35 0.25 0.002\n"},
        DeckPair{"FourFoldRotation",
                 "CM rotational symmetry\nCE\n"
                 "GW 1 3 0.1 0.05 -0.2 0.3 0.2 0.0 0.01\n"
                 "GW 1 9 0.3 0.2 0.0 0.15 0.35 0.25 0.002\n"
                 "GR 1 4\n",
                 "CM the same, wire by wire\nCE\n"
                 "GW 1 3 0.1 0.05 -0.2 0.3 0.2 0.0 0.01\n"
                 "GW 1 9 0.3 0.2 0.0 0.15 0.35 0.25 0.002\n"
                 "GW 2 3 -0.05 0.1 -0.2 -0.2 0.3 0.0 0.01\n"
                 "GW 2 9 -0.2 0.3 0.0 -0.35 0.15 0.25 0.002\n"
                 "GW 3 3 -0.1 -0.05 -0.2 -0.3 -0.2 0.0 0.01\n"
                 "GW 3 9 -0.3 -0.2 0.0 -0.15 -0.35 0.25 0.002\n"
                 "GW 4 3 0.05 -0.1 -0.2 0.2 -0.3 0.0 0.01\n"
                 "GW 4 9 0.2 -0.3 0.0 0.35 -0.15 0.25 0.002\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orv

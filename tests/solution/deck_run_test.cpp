// Whole process: a deck with a source and a transmission line runs to its
// end and prints the port table, the input parameters and the power budget,
// whose input power is the radiated power plus the network loss.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/deck_run.h"

namespace {

using orv::test::fixture_report;
using orv::test::value_after;

TEST(DeckRun, TransmissionLineDeckBalancesPower) {
  int status = 0;
  const std::string text = fixture_report("solution/decks/dipole_network.deck", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(text.find("STRUCTURE EXCITATION DATA AT NETWORK CONNECTION POINTS"), std::string::npos);
  EXPECT_NE(text.find("- - - ANTENNA INPUT PARAMETERS - - -"), std::string::npos);
  EXPECT_NE(text.find("STRAIGHT"), std::string::npos);
  const double pin = value_after(text, "INPUT POWER   =");
  const double prad = value_after(text, "RADIATED POWER=");
  const double pnet = value_after(text, "NETWORK LOSS  =");
  ASSERT_GT(pin, 0.0) << text;
  // 1e-4: the three values are printed to five digits.
  EXPECT_NEAR(pin, prad + pnet, 1e-4 * pin);
  // A lossless line loses nothing but what its far-end segment radiates.
  EXPECT_GT(prad, 0.0);
}

}  // namespace

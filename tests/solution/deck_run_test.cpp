// Whole process: a deck with a source and a transmission line runs to its
// end and prints the port table, the input parameters and the power budget,
// whose input power is the radiated power plus the network loss.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string run_deck(const std::string& deck, int& status) {
  const std::string out = std::string(ORV_BINARY_DIR) + "/tests/deck_run_" + deck + ".out";
  const std::string cmd = std::string(ORV_BINARY_DIR) + "/orvsolve-500 " + ORV_SOURCE_DIR +
                          "/tests/solution/decks/" + deck + " " + out + " > /dev/null";
  status = std::system(cmd.c_str());
  std::ifstream f(out);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

double value_after(const std::string& text, const std::string& label) {
  const auto p = text.find(label);
  return p == std::string::npos ? -1.0 : std::atof(text.c_str() + p + label.size());
}

TEST(DeckRun, TransmissionLineDeckBalancesPower) {
  int status = 0;
  const std::string text = run_deck("dipole_network.dck", status);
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

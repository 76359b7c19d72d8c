// The lines the computation sequence prints before a solution exists, each
// rendered by hand from its format description: frequency box, loading
// table, environment with the ground constants, excitation lines.
#include <gtest/gtest.h>

#include "support/deck_run.h"

namespace orv {
namespace {

using namespace test;

std::string sp(int n) { return std::string(n, ' '); }

// The report's non-blank lines (trailing blanks dropped).
std::vector<std::string> text_lines(const std::string& report) {
  std::vector<std::string> out;
  for (const std::string& l : lines_of(report))
    if (!rtrim(l).empty()) out.push_back(rtrim(l));
  return out;
}

// Every expected line appears, in this order, each on one report line.
void expect_in_order(const std::string& report, const std::vector<std::string>& want) {
  const std::vector<std::string> got = text_lines(report);
  size_t at = 0;
  for (const std::string& w : want) {
    const std::string t = rtrim(w);
    while (at < got.size() && got[at] != t) ++at;
    ASSERT_LT(at, got.size()) << "missing, or out of order: [" << t << "]\n" << report;
    ++at;
  }
}

TEST(Headings, FrequencyBoxEnvironmentAndExcitationLines) {
  const auto r = run_deck(fixture("control/decks/environment.deck"), "headings_env");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string box = sp(33) + "- - - - - - FREQUENCY - - - - - -";
  const std::string range = sp(20) +
                            "APPROXIMATE INTEGRATION EMPLOYED FOR SEGMENTS MORE THAN   1.000 "
                            "WAVELENGTHS APART";
  const std::string ek = sp(20) + "THE EXTENDED THIN WIRE KERNEL WILL BE USED";
  const std::string loading = sp(30) + " - - - STRUCTURE IMPEDANCE LOADING - - -";
  const std::string unloaded = sp(35) + "THIS STRUCTURE IS NOT LOADED";
  const std::string env = sp(34) + "- - - ANTENNA ENVIRONMENT - - -";
  const std::string refl = sp(40) + "FINITE GROUND.  REFLECTION COEFFICIENT APPROXIMATION";
  const std::string eps = sp(40) + "RELATIVE DIELECTRIC CONST.=  4.000";
  // GN F2 = -2 at 10 MHz: sig = 2/(59.96*29.98) = 1.1126e-3 mhos/m, kept for
  // the sweep, so Im eps is -2 at 10 MHz and -1 at 20 MHz.
  const std::string sig = sp(40) + "CONDUCTIVITY= 1.113E-03 MHOS/METER";
  expect_in_order(
      r.report,
      {box, sp(36) + "FREQUENCY= 1.0000E+01 MHZ", sp(36) + "WAVELENGTH= 2.9980E+01 METERS",
       range, ek, loading, unloaded, env, refl, eps, sig,
       sp(40) + "COMPLEX DIELECTRIC CONSTANT= 4.00000E+00-2.00000E+00",
       sp(32) + "- - - MATRIX TIMING - - -",
       box, sp(36) + "FREQUENCY= 2.0000E+01 MHZ", sp(36) + "WAVELENGTH= 1.4990E+01 METERS",
       range, ek, loading, unloaded, env, refl, eps, sig,
       sp(40) + "COMPLEX DIELECTRIC CONSTANT= 4.00000E+00-1.00000E+00",
       // The radial screen at 20 MHz: Im eps = -14.99*0.01*59.96.
       loading, unloaded, env, sp(40) + "RADIAL WIRE GROUND SCREEN", sp(40) + "    4 WIRES",
       sp(40) + "WIRE LENGTH=    5.00 METERS", sp(40) + "WIRE RADIUS= 1.000E-03 METERS",
       sp(40) + "MEDIUM UNDER SCREEN -", refl, eps, sp(40) + "CONDUCTIVITY= 1.000E-02 MHOS/METER",
       sp(40) + "COMPLEX DIELECTRIC CONSTANT= 4.00000E+00-8.98800E+00",
       // Perfect ground, then a plane wave.
       env, sp(42) + "PERFECT GROUND", sp(40) + "- - - EXCITATION - - -",
       "    PLANE WAVE    THETA=  10.00 DEG,  PHI=   0.00 DEG,  ETA=   0.00 DEG,  TYPE -LINEAR=  "
       "AXIAL RATIO= 0.000",
       // Free space again, then a current source.
       env, sp(44) + "FREE SPACE", sp(40) + "- - - EXCITATION - - -",
       sp(31) + "POSITION (METERS)" + sp(14) + "ORIENTATION (DEG)=",
       sp(28) + "X" + sp(12) + "Y" + sp(12) + "Z" + sp(10) + "ALPHA" + sp(5) + "BETA" + sp(4) +
           "DIPOLE MOMENT",
       "    CURRENT SOURCE       0.30000      0.00000      0.00000      90.00      0.00       "
       "0.001"});
}

// The echo line of a control card: counter, mnemonic, four integers, six reals.
TEST(Headings, ControlCardEcho) {
  const auto r = run_deck("CM echo\nCE\nGW 1 3 0 0 0 0 0 1 0.01\nGE 0\nRP 0 19 -37 1301 1.5 -2.25E-3 0 0 0 1E12\n",
                          "headings_echo");
  ASSERT_EQ(r.status, 0) << r.err;
  expect_in_order(r.report,
                  {" ***** DATA CARD NO.  1   RP   0    19   -37  1301  1.50000E+00 -2.25000E-03 "
                   " 0.00000E+00  0.00000E+00  0.00000E+00  1.00000E+12",
                   " ***** DATA CARD NO.  2   EN   0     0     0     0  0.00000E+00  0.00000E+00 "
                   " 0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00"});
}

}  // namespace
}  // namespace orv

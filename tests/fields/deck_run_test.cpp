// Whole process: dipole decks solved by the system itself, their patterns
// (gain, average over the sphere and over the half space above a perfect
// ground, loss, directive gain, the standard XQ cuts) and their near field
// on the wire, where the boundary condition fixes the tangential field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/deck_run.h"

namespace {

using orv::test::fixture_report;
using orv::test::lines_of;
using orv::test::pattern_rows;
using orv::test::PatternRow;
using orv::test::value_after;

// The report split at each echoed control card: part k follows card k.
std::vector<std::string> after_cards(const std::string& text) {
  std::vector<std::string> parts(1);
  for (const std::string& l : lines_of(text)) {
    if (l.find("***** DATA CARD NO.") != std::string::npos) parts.emplace_back();
    parts.back() += l + "\n";
  }
  return parts;
}

// Total gains of the pattern rows of one section.
std::vector<double> total_gains(const std::string& section) {
  std::vector<double> g;
  for (const PatternRow& r : pattern_rows(section)) g.push_back(r.total_db);
  return g;
}

double max_of(const std::vector<double>& v) {
  double m = -1e9;
  for (double x : v) m = std::max(m, x);
  return m;
}

TEST(DeckRun, HalfWaveDipolePatterns) {
  int status = 0;
  const std::string text = fixture_report("fields/decks/dipole_pattern.deck", status);
  EXPECT_EQ(status, 0);
  // Cards: 1 FR, 2 EX, 3 RP, 4 LD, 5 RP (power), 6 RP (directive), 7 XQ 3.
  const std::vector<std::string> part = after_cards(text);
  ASSERT_GE(part.size(), 8u) << text;

  // Lossless: gain of a half-wave dipole 2.15 dBi (0.05 dB covers the
  // solved current's departure from a sine); average over the sphere 1
  // within 1% (1-degree cells integrate to ~1e-4).
  const std::vector<double> g0 = total_gains(part[3]);
  ASSERT_EQ(g0.size(), 181u * 13u);
  EXPECT_NEAR(max_of(g0), 2.15, 0.05);
  EXPECT_NEAR(value_after(part[3], "AVERAGE POWER GAIN="), 1.0, 0.01);
  // The null on the axis prints the decibel floor in every gain.
  EXPECT_NE(part[3].find("    0.00     0.00    -999.99 -999.99 -999.99    0.00000     0.00"
                         "            0.00000E+00"),
            std::string::npos);

  // A 50-ohm load at the feed: the average power gain is the efficiency,
  // and directive minus power gain is 10 log10(input/radiated power).
  const double eff = value_after(part[5], "EFFICIENCY    =") / 100.0;
  const double pin = value_after(part[5], "INPUT POWER   =");
  const double prad = value_after(part[5], "RADIATED POWER=");
  ASSERT_GT(eff, 0.3);
  ASSERT_LT(eff, 0.9);
  EXPECT_NEAR(value_after(part[5], "AVERAGE POWER GAIN="), eff, 0.01 * eff);
  const double dgain = max_of(total_gains(part[6])) - max_of(total_gains(part[5]));
  // Gains to 0.01 dB and powers to 5 digits: 0.011 dB.
  EXPECT_NEAR(dgain, 10.0 * std::log10(pin / prad), 0.011);
  EXPECT_NE(part[6].find("- DIRECTIVE GAINS -"), std::string::npos);

  // XQ 3: two cuts of 91 theta values, at phi 0 and 90.
  const std::vector<double> g3 = total_gains(part[7]);
  EXPECT_EQ(g3.size(), 182u);
}

TEST(DeckRun, AverageOverPerfectGroundIsTwo) {
  int status = 0;
  const std::string text = fixture_report("fields/decks/ground_pattern.deck", status);
  EXPECT_EQ(status, 0);
  // All the input power goes into the upper half space (2 pi steradians).
  EXPECT_NEAR(value_after(text, "AVERAGE POWER GAIN="), 2.0, 0.02);
  EXPECT_NE(text.find("( 2.0000)*PI STERADIANS."), std::string::npos);
  EXPECT_EQ(total_gains(text).size(), 91u * 13u);
}

// Ez magnitude of the first near-field line after each NE card.
std::vector<double> near_ez(const std::string& text) {
  std::vector<double> v;
  for (const std::string& part : after_cards(text)) {
    if (part.find("NEAR ELECTRIC FIELDS") == std::string::npos) continue;
    for (const std::string& l : lines_of(part)) {
      // "(2X,3(2X,F9.4),1X,3(3X,1P,E11.4,2X,0P,F7.2))": Ez magnitude at 85.
      if (l.size() != 105 || l.find("DEGREES") != std::string::npos) continue;
      v.push_back(std::atof(l.substr(85, 11).c_str()));
      break;
    }
  }
  return v;
}

TEST(DeckRun, NearFieldOnTheWireMeetsTheBoundaryCondition) {
  int status = 0;
  const std::string text = fixture_report("fields/decks/near_field.deck", status);
  EXPECT_EQ(status, 0);
  const std::vector<double> ez = near_ez(text);
  ASSERT_EQ(ez.size(), 2u) << text;
  // 1 V across a segment of 0.5/21 m: the currents' tangential field on the
  // driven segment cancels the applied 42 V/m, and on a passive segment it
  // vanishes. The matrix's self term and the near field's evaluation differ
  // only in the integration path: 1e-3.
  const double applied = 21.0 / 0.5;
  EXPECT_NEAR(ez[0], applied, 1e-3 * applied);
  EXPECT_LE(ez[1], 1e-3 * applied);
}

// The first data line after each near-field heading of the given kind.
std::vector<std::string> near_lines(const std::string& text, const char* heading) {
  std::vector<std::string> v;
  for (const std::string& part : after_cards(text)) {
    if (part.find(heading) == std::string::npos) continue;
    for (const std::string& l : lines_of(part)) {
      if (l.size() != 105 || l.find("DEGREES") != std::string::npos) continue;
      v.push_back(l);
      break;
    }
  }
  return v;
}

TEST(DeckRun, NearFieldsAreInVoltsAndAmperesPerMetreAtAnyWavelength) {
  // The same wire as near_field.deck, twice as long at half the frequency.
  int status = 0;
  const std::string text = fixture_report("fields/decks/near_field_2m.deck", status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> e = near_lines(text, "NEAR ELECTRIC FIELDS");
  const std::vector<std::string> h = near_lines(text, "NEAR MAGNETIC FIELDS");
  ASSERT_EQ(e.size(), 2u) << text;
  ASSERT_EQ(h.size(), 1u) << text;
  // On the driven segment the tangential field cancels the applied field,
  // 1 V across 1/21 m = 21 V/m (1e-3: the self term's integration path).
  const double ez0 = std::atof(e[0].substr(85, 11).c_str());
  EXPECT_NEAR(ez0, 21.0, 21e-3);
  // At 1000 m (500 wavelengths) broadside, Ez is minus the pattern's
  // E(THETA) at that range: the magnitudes agree to the near-field terms,
  // 1/(kr) = 3e-4, so within 1e-3; the phases differ by 180 degrees.
  const double ez = std::atof(e[1].substr(85, 11).c_str());
  const double ezph = std::atof(e[1].substr(98, 7).c_str());
  const std::size_t p = text.find("- - - RADIATION PATTERNS - - -");
  ASSERT_NE(p, std::string::npos) << text;
  std::string pat;
  for (const std::string& l : lines_of(text.substr(p)))
    if (l.size() == 120 && l.substr(0, 17) == "   90.00     0.00") pat = l;
  ASSERT_FALSE(pat.empty()) << text;
  // "(1X,F7.2,F9.2,3X,3F8.2,F11.5,F9.2,2X,A6,2(1P,E15.5,0P,F9.2))":
  // |E theta| in columns 75..89, its phase in 90..98.
  const double eth = std::atof(pat.substr(74, 15).c_str());
  const double ethph = std::atof(pat.substr(89, 9).c_str());
  ASSERT_GT(eth, 0.0);
  EXPECT_NEAR(ez, eth, 1e-3 * eth);
  EXPECT_NEAR(std::remainder(ezph - ethph - 180.0, 360.0), 0.0, 0.1);
  // H phi there is E theta over the free-space impedance (to 1e-3 as E).
  const double hy = std::atof(h[0].substr(62, 11).c_str());
  EXPECT_NEAR(hy, eth / 376.73, 1e-3 * eth / 376.73);
}

TEST(DeckRun, CurrentElementGainsDoNotDependOnFrequency) {
  // A dipole excited by a current element of moment 0.001 A m, and the
  // same structure in wavelengths at half the frequency: the element's
  // power 394.51 (M/wlam)^2 scales as the induced field squared, so the
  // gain columns print the same.
  int status = 0;
  const std::string a = fixture_report("fields/decks/element_1m.deck", status);
  EXPECT_EQ(status, 0);
  const std::string b = fixture_report("fields/decks/element_2m.deck", status);
  EXPECT_EQ(status, 0);
  auto gains = [](const std::string& text) {
    std::string g;
    const std::size_t p = text.find("- - - RADIATION PATTERNS - - -");
    if (p == std::string::npos) return g;
    for (const std::string& l : lines_of(text.substr(p))) {
      if (l.size() == 120) g += l.substr(0, 44) + "\n";
    }
    return g;
  };
  const std::string ga = gains(a);
  ASSERT_FALSE(ga.empty()) << a;
  EXPECT_EQ(ga, gains(b));
  const std::vector<double> t = total_gains(a);
  ASSERT_EQ(t.size(), 19u);
  EXPECT_GT(t[9], -100.0);  // broadside: a real gain, not the floor
}

TEST(DeckRun, CrossedDipolesInQuadrature) {
  // x and y dipoles 0.002 wavelength apart in z, fed with 1 and +j (then
  // -j) volts, seen along +z: E phi leads E theta by 90 degrees, LEFT; lags,
  // RIGHT. The offset turns the quadrature by 0.72 degrees: axial ratio
  // above tan(45 - 0.72) = 0.975.
  int status = 0;
  const std::string text = fixture_report("fields/decks/crossed_dipoles.deck", status);
  EXPECT_EQ(status, 0);
  std::vector<std::string> pat;
  for (const std::string& part : after_cards(text)) {
    const std::size_t p = part.find("- - - RADIATION PATTERNS - - -");
    if (p == std::string::npos) continue;
    for (const std::string& l : lines_of(part.substr(p))) {
      if (l.size() == 120 && l.substr(0, 17) == "    0.00     0.00") pat.push_back(l);
    }
  }
  ASSERT_EQ(pat.size(), 2u) << text;
  const char* sense[2] = {"LEFT  ", "RIGHT "};
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(pat[k].substr(66, 6), sense[k]);
    EXPECT_GT(std::atof(pat[k].substr(44, 11).c_str()), 0.975);
  }
}

}  // namespace

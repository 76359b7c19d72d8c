// The bundled example decks run to the end and give what an antenna
// engineer expects of them.
#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/deck_run.h"

namespace {

using orv::testing_support::DeckRun;
using orv::testing_support::lines_of;
using orv::testing_support::run_deck;
using orv::testing_support::slurp;

DeckRun run_example(const std::string& name) {
  return run_deck(slurp(std::string(ORV_SOURCE_DIR) + "/examples/" + name + ".deck"),
                  "example_" + name);
}

// The input impedance of the first row under ANTENNA INPUT PARAMETERS:
// "(2(1X,I5),1P,9E12.5)", so Re Z and Im Z are the 5th and 6th E fields.
std::complex<double> input_impedance(const std::string& report) {
  const auto lines = lines_of(report);
  for (size_t k = 0; k + 4 < lines.size(); ++k) {
    if (lines[k].find("- - - ANTENNA INPUT PARAMETERS - - -") == std::string::npos) continue;
    const std::string& row = lines[k + 4];
    auto field = [&row](int i) { return std::atof(row.substr(12 + 12 * i, 12).c_str()); };
    return {field(4), field(5)};
  }
  ADD_FAILURE() << "no ANTENNA INPUT PARAMETERS table";
  return {};
}

struct Example {
  const char* name;
  double rmin, rmax;  // plausible input resistance, ohms
};

// Resistance ranges: a thin half-wave dipole is about 73 ohms plus the
// thickness correction; a quarter-wave monopole over perfect ground half of
// it; a one-wavelength loop above 100 ohms; an axial-mode helix of one
// wavelength circumference 100 to 200 ohms (about 140 by the rule of thumb,
// higher fed through a short vertical wire); the three-element Yagi and the
// monopole on a finite plate lower than their driven element alone.
const Example kExamples[] = {
    {"dipole", 70, 90},  {"monopole", 35, 45}, {"yagi", 10, 60},
    {"loop", 90, 160},   {"helix", 100, 250},  {"patch", 25, 60},
};

class ExampleDeck : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleDeck, RunsToTheEndWithAPlausibleInputResistance) {
  const Example& e = GetParam();
  const DeckRun r = run_example(e.name);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.report.find("RUN TIME ="), std::string::npos);
  EXPECT_EQ(r.report.find("NaN"), std::string::npos);
  EXPECT_EQ(r.report.find("ERROR"), std::string::npos);
  EXPECT_NE(r.report.find("- - - RADIATION PATTERNS - - -"), std::string::npos);
  const std::complex<double> z = input_impedance(r.report);
  EXPECT_GT(z.real(), e.rmin) << e.name;
  EXPECT_LT(z.real(), e.rmax) << e.name;
}

INSTANTIATE_TEST_SUITE_P(All, ExampleDeck, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

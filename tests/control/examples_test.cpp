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
using orv::testing_support::input_impedance;
using orv::testing_support::run_deck;
using orv::testing_support::slurp;

DeckRun run_example(const std::string& name) {
  return run_deck(slurp(std::string(ORV_SOURCE_DIR) + "/examples/" + name + ".deck"),
                  "example_" + name);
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
// monopole on a finite plate lower than their driven element alone; the
// quarter-wave monopole standing on average ground without radials its 36
// ohms plus the loss of the current returning through the earth; the Yagi
// continued from its stored parasitic elements as the whole Yagi; each of two
// dipoles a wavelength apart close to a dipole alone.
const Example kExamples[] = {
    {"dipole", 70, 90},  {"monopole", 35, 45}, {"yagi", 10, 60},
    {"loop", 90, 160},   {"helix", 100, 250},  {"patch", 25, 60},
    {"groundwave", 50, 200}, {"stored_yagi", 10, 60}, {"isolation", 70, 90},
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

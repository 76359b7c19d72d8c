// The bundled example decks run to the end and give what they say they
// give. Each is held to its input impedance as printed, so that any change
// of the model shows; where a closed form or a law of physics gives a value
// of its own (image theory, the gain of a half-wave dipole, conservation of
// power, reciprocity, a stored model continued as the whole), the example
// is held to that as well, within the few per cent or hundredths of a dB
// that the closed form's idealisation and the printed digits leave.
#include <cmath>
#include <complex>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/checks.h"
#include "support/deck_run.h"

namespace {

using cplx = std::complex<double>;
using namespace orv::test;
constexpr double kPi = 3.14159265358979323846;

DeckRun run_example(const std::string& name) {
  return run_deck(slurp(std::string(ORV_SOURCE_DIR) + "/examples/" + name + ".deck"),
                  "example_" + name);
}

// The impedance fields (real and imaginary part, E12.5 each) of an input
// row as printed.
std::string printed_impedance(const InputRow& row) { return row.text.substr(12 + 4 * 12, 24); }

// (1/2) * integral over theta of G sin(theta), by Simpson's rule over the
// rows (equal steps, an even number of them), from the total gain in dB:
// the average power gain over the sphere of a pattern that does not depend
// on phi. Over a ground plane, rows from 0 to 90 degrees give the average
// over the upper half space that the input power feeds.
double average_gain(const std::vector<PatternRow>& rows) {
  const std::size_t n = rows.size() - 1;
  EXPECT_EQ(n % 2, 0u);
  const double h = (rows[1].theta - rows[0].theta) * kPi / 180.0;
  double sum = 0.0;
  for (std::size_t i = 0; i <= n; ++i) {
    const double g = rows[i].total_db < -999.0 ? 0.0 : std::pow(10.0, rows[i].total_db / 10.0);
    const double w = (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0);
    sum += w * g * std::sin(rows[i].theta * kPi / 180.0);
  }
  return 0.5 * sum * h / 3.0;
}

// The gain at theta (phi 0) of the rows.
double gain_at(const std::vector<PatternRow>& rows, double theta) {
  for (const PatternRow& r : rows)
    if (std::abs(r.theta - theta) < 1e-9 && r.phi == 0.0) return r.total_db;
  ADD_FAILURE() << "no pattern row at theta " << theta;
  return std::nan("");
}

struct Example {
  const char* name;
  int tag, seg;          // the source of the first input row
  const char* z;         // its impedance as printed, "(E12.5)(E12.5)"
};

// The printed impedances are this system's results for the decks as they
// stand (the segmentation, radius and feed of each deck); they are the
// digits the examples' reports carry, and a changed model changes them.
// Thin-wire theory (73.1 + j42.5 ohms for a half-wave dipole, 36.5 + j21.3
// for the quarter-wave monopole, 140 ohms for an axial-mode helix of one
// wavelength circumference) describes a vanishing radius and a sinusoidal
// current and lies 15 to 40 per cent from a wire of these radii fed across
// one segment, so it gives no few-per-cent expectation of its own; the
// independent checks below hold instead.
const Example kExamples[] = {
    {"dipole", 1, 11, " 8.48234E+01 4.80326E+01"},
    {"monopole", 1, 1, " 4.20150E+01 2.44695E+01"},
    {"yagi", 2, 32, " 2.41019E+01 3.85982E+01"},
    {"loop", 1, 1, " 1.21364E+02-9.75933E+01"},
    {"helix", 2, 51, " 1.99909E+02-5.96954E+01"},
    {"patch", 1, 1, " 3.84602E+01 3.35708E+00"},
    {"groundwave", 1, 1, " 1.17218E+02-4.65682E+01"},
    {"stored_yagi", 2, 53, " 2.41019E+01 3.85982E+01"},
    {"isolation", 1, 11, " 7.98785E+01 1.04821E+01"},
};

void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

class ExampleDeck : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleDeck, RunsToTheEndWithItsInputImpedance) {
  const Example& e = GetParam();
  const DeckRun r = run_example(e.name);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.report.find("RUN TIME ="), std::string::npos);
  EXPECT_EQ(r.report.find("NaN"), std::string::npos);
  EXPECT_EQ(r.report.find("ERROR"), std::string::npos);
  EXPECT_NE(r.report.find("- - - RADIATION PATTERNS - - -"), std::string::npos);
  const auto rows = input_rows(r.report);
  ASSERT_FALSE(rows.empty()) << r.report;
  EXPECT_EQ(rows[0].tag, e.tag);
  EXPECT_EQ(rows[0].seg, e.seg);
  EXPECT_EQ(printed_impedance(rows[0]), e.z) << rows[0].text;
}

INSTANTIATE_TEST_SUITE_P(All, ExampleDeck, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// The gain of a half-wave dipole with a sinusoidal current, 4 / Cin(2 pi)
// = 1.64092 (2.1509 dBi; Cin(2 pi) = 2.43765 by mpmath quadrature of
// (1 - cos t) / t). The solved current of a 1 mm wire departs from the
// sine by a little: 0.05 dB. The power the pattern carries is the input
// power: average gain 1 within 1% (gains printed to 0.01 dB, Simpson's
// rule over 5 degree steps).
TEST(Examples, DipoleGainAndPowerBalance) {
  const DeckRun r = run_example("dipole");
  ASSERT_EQ(r.status, 0);
  const auto p = pattern_rows(r.report);
  ASSERT_EQ(p.size(), 37u);
  EXPECT_NEAR(gain_at(p, 90.0), 2.1509, 0.05);
  EXPECT_NEAR(average_gain(p), 1.0, 0.01);
}

// Image theory: a monopole over perfect ground has half the impedance of
// the dipole it forms with its image, and the dipole's gain plus 3.01 dB
// (5.1612 dBi for the sinusoidal current). The two decks' wires are cut
// differently (10 segments of 25 mm against 21 of 23.8 mm) and fed
// differently (base segment against the centre one): 3% on the impedance.
// Its pattern over the upper half space carries the input power.
TEST(Examples, MonopoleIsHalfTheDipole) {
  const DeckRun mono = run_example("monopole"), dip = run_example("dipole");
  ASSERT_EQ(mono.status, 0);
  ASSERT_EQ(dip.status, 0);
  EXPECT_TRUE(rel(input_impedance(mono.report), 0.5 * input_impedance(dip.report), 0.03));
  const auto p = pattern_rows(mono.report);
  ASSERT_EQ(p.size(), 19u);
  EXPECT_NEAR(gain_at(p, 90.0), 5.1612, 0.05);
  EXPECT_NEAR(average_gain(p), 1.0, 0.01);
}

// The Yagi continued from its stored parasitic elements is the whole Yagi:
// the input row of the driven element (segment 11 of tag 2, numbered after
// the 42 stored segments in the continued model) prints the same voltage,
// current, impedance, admittance and power, and the patterns print the
// same gains.
TEST(Examples, StoredYagiGivesTheYagi) {
  const DeckRun whole = run_example("yagi"), stored = run_example("stored_yagi");
  ASSERT_EQ(whole.status, 0);
  ASSERT_EQ(stored.status, 0);
  const auto a = input_rows(whole.report), b = input_rows(stored.report);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0].tag, 2);
  EXPECT_EQ(b[0].tag, 2);
  EXPECT_EQ(a[0].seg, 32);
  EXPECT_EQ(b[0].seg, 53);
  EXPECT_EQ(a[0].text.substr(12), b[0].text.substr(12));
  const auto pa = pattern_rows(whole.report), pb = pattern_rows(stored.report);
  ASSERT_EQ(pa.size(), 73u);
  ASSERT_EQ(pb.size(), pa.size());
  for (std::size_t i = 0; i < pa.size(); ++i)
    EXPECT_EQ(pa[i].total_db, pb[i].total_db) << "phi " << pa[i].phi;
  // A Yagi radiates towards its director (phi 0) more than towards its
  // reflector (phi 180).
  EXPECT_GT(pa[0].total_db, pa[36].total_db + 3.0);
}

// An axial-mode helix radiates its maximum along its axis, circularly
// polarised in the sense of its winding (right-handed here): an axial
// ratio near 1 on the axis.
TEST(Examples, HelixRadiatesAlongItsAxis) {
  const DeckRun r = run_example("helix");
  ASSERT_EQ(r.status, 0);
  const auto p = pattern_rows(r.report);
  ASSERT_EQ(p.size(), 19u);
  for (const PatternRow& row : p) EXPECT_LE(row.total_db, p[0].total_db) << row.theta;
  EXPECT_GT(p[0].axial_ratio, 0.9);
  EXPECT_EQ(p[0].sense, "RIGHT");
}

// Two equal dipoles a wavelength apart: driving either gives the same
// input row (the structure is symmetric), and the load of maximum coupling
// of a symmetric reciprocal two-port is the conjugate of the input
// impedance it gives.
TEST(Examples, IsolationOfTwoEqualDipoles) {
  const DeckRun r = run_example("isolation");
  ASSERT_EQ(r.status, 0);
  const auto tables = input_tables(r.report);
  ASSERT_EQ(tables.size(), 2u);
  ASSERT_EQ(tables[0].size(), 1u);
  ASSERT_EQ(tables[1].size(), 1u);
  EXPECT_EQ(tables[0][0].seg, 11);
  EXPECT_EQ(tables[1][0].seg, 32);
  EXPECT_EQ(tables[0][0].text.substr(12), tables[1][0].text.substr(12));
  const auto rows = lines_with(r.report, "    1   11    11      2   11    32 ");
  ASSERT_EQ(rows.size(), 1u) << r.report;
  // "(2(1X,I4,1X,I4,1X,I5,2X),F9.3,2X,1P,2(2X,E12.5,1X,E12.5))" after the
  // segment fields: the coupling in dB, the load and the input impedance.
  std::istringstream in(rows[0].substr(36));
  double db, zlr, zli, zir, zii;
  ASSERT_TRUE(in >> db >> zlr >> zli >> zir >> zii) << rows[0];
  EXPECT_LT(db, 0.0);
  EXPECT_EQ(zlr, zir);
  EXPECT_EQ(zli, -zii);
}

}  // namespace

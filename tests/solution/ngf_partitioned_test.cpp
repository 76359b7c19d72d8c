// A stored numerical Green's function read back and continued: written by
// WG, read by GF with no new elements (the round trip) or with new wires and
// patches (the partitioned solution), against the same structure solved
// whole. orvsolve-500 writes and reads the files, so that its small store
// forces every storage case of the stored matrix (1 to 5) and of the new
// sections (icasx 1 to 4); the whole structure is solved in core by
// orvsolve-1500. Currents come from the plot-data records (17 significant
// digits); the source segment's current carries the input impedance.
#include <gtest/gtest.h>

#include <string>

#include "solution/ngf_decks.h"

namespace {

using namespace orv::test;
using orv::test::has;

const char* const freq = "FR 0 1 0 0 299.8\n";  // wavelength 1 m

std::string write_deck(const std::string& stored, const std::string& loads,
                       const std::string& ex) {
  // XQ right after WG would repeat a request that has just run: the EX card
  // between them asks for the excitation.
  return "CM stored part\nCE\n" + stored + "GE 0\n" + freq + loads + "PL 1 1 0 0\nWG\n" + ex +
         "XQ\nEN\n";
}

std::string read_deck(const std::string& added, const std::string& loads,
                      const std::string& ex) {
  return "CM stored part continued\nCE\nGF 0\n" + added + "GE 0\n" + loads + ex +
         "PL 1 1 0 0\nXQ\nEN\n";
}

std::string whole_deck(const std::string& stored, const std::string& added,
                       const std::string& loads, const std::string& ex) {
  return "CM whole\nCE\n" + stored + added + "GE 0\n" + freq + loads + ex +
         "PL 1 1 0 0\nXQ\nEN\n";
}

// A square plate of 4 by 4 patches in the plane z = 0, 0.5 m on a side.
const std::string plate16 =
    "SM 4 4 -0.25 -0.25 0 0.25 -0.25 0\nSC 0 0 0.25 0.25 0\n";
// A plate of 2 by 2 patches in the plane x = x0.
std::string plate4(double x0) {
  char b[200];
  std::snprintf(b, sizeof b, "SM 2 2 %.3f -0.1 -0.1 %.3f 0.1 -0.1\nSC 0 0 %.3f 0.1 0.1\n", x0, x0,
                x0);
  return b;
}

// ---- Round trip --------------------------------------------------------------

struct RoundTrip {
  const char* name;
  std::string stored, loads, ex;
  int icasm;  // the stored storage case orvsolve-500 chooses
};

class NgfRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// The model read back with no new elements solves with the stored factors
// alone; its currents are those of the run that wrote it. Tolerance 1e-10:
// the factors are the same bytes, only the geometry passes once through
// metres (centre to ends and back, a few ulps).
TEST_P(NgfRoundTrip, ReadBackGivesTheCurrentsOfTheModelSolvedWhole) {
  const RoundTrip& c = GetParam();
  RunDir dir;
  const auto w = dir.run(write_deck(c.stored, c.loads, c.ex));
  ASSERT_EQ(w.status, 0) << w.err;
  ASSERT_TRUE(has(w.report, "****NUMERICAL GREEN'S FUNCTION FILE ON TAPE 20 ****"));
  const auto r = dir.run(read_deck("", "", c.ex));
  ASSERT_EQ(r.status, 0) << r.err << tail_of(r.report);
  EXPECT_TRUE(has(r.report, "N.G.F. - NUMBER OF NEW UNKNOWNS IS   0"));
  EXPECT_TRUE(has(r.report, ("CASE " + std::to_string(c.icasm) + "   ").c_str()));
  EXPECT_LE(relative_difference(w.currents, r.currents), 1e-10);
}

const std::string two_dipoles = array_of(2, 11, 0.0, 0.3, 0.5, 1);
const std::string monopole_on_plate =
    plate16 + gw(1, 5, 0.0625, 0.0625, 0, 0.0625, 0.0625, 0.25, 0.001);
const std::string mirrored_pair = gw(1, 11, 0.2, 0, -0.25, 0.2, 0, 0.25, 0.001) + "GX 10 100\n";
const std::string four_long_wires = array_of(4, 100, 0.0, 0.3, 2.0, 1);
// Three wires of 100 segments and their mirror images in the plane x = 0.
const std::string mirrored_300 = array_of(3, 100, 0.2, 0.3, 2.0, 1) + "GX 10 100\n";
const std::string mirrored_400 = array_of(4, 100, 0.2, 0.3, 2.0, 1) + "GX 10 100\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, NgfRoundTrip,
    ::testing::Values(
        RoundTrip{"in_core", two_dipoles, "LD 0 2 6 6 50\n", "EX 0 1 6 0 1\n", 1},
        RoundTrip{"patches_and_loads", monopole_on_plate, "LD 4 1 2 2 30 -20\n",
                  "EX 0 1 1 0 1\n", 1},
        RoundTrip{"plane_symmetry", mirrored_pair, "", "EX 0 1 6 0 1\n", 2},
        RoundTrip{"on_file", four_long_wires, "LD 0 2 50 50 50\n", "EX 0 1 50 0 1\n", 3},
        RoundTrip{"on_file_modes_in_core", mirrored_300, "", "EX 0 1 50 0 1\n", 4},
        RoundTrip{"on_file_modes_in_blocks", mirrored_400, "", "EX 0 1 50 0 1\n", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is complete on disk once WG has written it: a later structure of
// the same run reads it back (tolerance as above).
TEST(NgfRoundTripOneRun, WrittenThenReadByTheNextStructure) {
  RunDir dir;
  const std::string deck = "CM written\nCE\n" + two_dipoles + "GE 0\n" + freq +
                           "LD 0 2 6 6 50\nPL 1 1 0 0\nWG\nEX 0 1 6 0 1\nXQ\nNX\n"
                           "CM read back\nCE\nGF 0\nGE 0\nEX 0 1 6 0 1\nPL 1 1 0 0\nXQ\nEN\n";
  const auto r = dir.run(deck);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.currents.size(), 44u);  // 22 segments, twice
  const std::vector<cd> first(r.currents.begin(), r.currents.begin() + 22);
  const std::vector<cd> second(r.currents.begin() + 22, r.currents.end());
  EXPECT_LE(relative_difference(first, second), 1e-10);
}

// ---- Partitioned against whole -------------------------------------------------

struct Partitioned {
  const char* name;
  std::string stored, stored_loads;  // the WG run
  std::string added, added_loads;    // the GF run's new elements
  std::string ex;
  int neq2;   // new unknowns, extra unknowns of joined stored elements included
  int icasx;  // storage case of the new sections
  int nseg;   // segments whose currents are compared (all of them)
};

class NgfPartitioned : public ::testing::TestWithParam<Partitioned> {};

// Tolerance 1e-9: the block elimination and the whole factorisation round
// differently; with these well-conditioned matrices (condition below 1e4)
// the currents agree to about 1e-12.
TEST_P(NgfPartitioned, NewElementsSolvedAgainstTheStoredModelAgreeWithTheWholeModel) {
  const Partitioned& c = GetParam();
  RunDir dir;
  const auto w = dir.run(write_deck(c.stored, c.stored_loads, "EX 0 1 1 0 1\n"));
  ASSERT_EQ(w.status, 0) << w.err;
  const auto p = dir.run(read_deck(c.added, c.added_loads, c.ex));
  ASSERT_EQ(p.status, 0) << p.err << tail_of(p.report);
  char line[80];
  std::snprintf(line, sizeof line, "N.G.F. - NUMBER OF NEW UNKNOWNS IS%4d", c.neq2);
  EXPECT_TRUE(has(p.report, line)) << line;
  std::snprintf(line, sizeof line, "FILE STORAGE FOR NEW MATRIX SECTIONS -  ICASX =%2d", c.icasx);
  EXPECT_EQ(has(p.report, line), c.icasx != 1) << line;
  const auto whole = dir.run(whole_deck(c.stored, c.added, c.stored_loads + c.added_loads, c.ex),
                             1500);
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_GE(whole.currents.size(), std::size_t(c.nseg));
  EXPECT_LE(relative_difference(whole.currents, p.currents, std::size_t(c.nseg)), 1e-9);
}

// A stored vertical wire (tag 1, top end at z = 0.5) and a parasite; two new
// horizontal wires meet the stored wire's top end in a three-wire junction.
const std::string wire_and_parasite =
    gw(1, 10, 0, 0, 0, 0, 0, 0.5, 0.001) + gw(2, 11, 0.3, 0, 0, 0.3, 0, 0.5, 0.001);
const std::string tee = gw(3, 6, 0, 0, 0.5, 0.25, 0, 0.5, 0.001) +
                        gw(4, 6, 0, 0, 0.5, -0.25, 0, 0.5, 0.001);
// Wires of many segments: stored 400 (on file in orvsolve-500) or 300 (in
// core), new ones beside them or continuing stored wire 1 upward from z = 1.
const std::string three_long_wires = array_of(3, 100, 0.0, 0.3, 2.0, 1);
const std::string new_140 = array_of(2, 70, 1.5, 0.3, 2.0, 10);
const std::string new_321 =
    gw(10, 80, 0, 0, 1, 0, 0, 1.8, 0.001) + array_of(3, 80, 1.5, 0.3, 2.0, 11);
const std::string new_251 =
    gw(10, 50, 0, 0, 1, 0, 0, 1.5, 0.001) + array_of(2, 100, 1.5, 0.3, 2.0, 11);
const std::string new_420 = array_of(4, 105, 1.2, 0.3, 2.0, 10);

INSTANTIATE_TEST_SUITE_P(
    Cases, NgfPartitioned,
    ::testing::Values(
        Partitioned{"apart_with_loads", two_dipoles, "LD 0 2 6 6 50\n",
                    gw(3, 7, 0.6, 0, -0.2, 0.6, 0, 0.2, 0.001), "LD 0 3 2 2 20 1E-8\n",
                    "EX 0 3 4 0 1\n", 7, 1, 29},
        Partitioned{"three_wire_junction_on_stored_wire", wire_and_parasite, "LD 0 2 6 6 50\n",
                    tee, "LD 0 3 3 3 10\n", "EX 0 3 2 0 1\n", 13, 1, 33},
        Partitioned{"new_patches_beside_stored_patches",
                    gw(1, 11, 0, 0, -0.25, 0, 0, 0.25, 0.001) + plate4(-0.4), "LD 0 1 3 3 40\n",
                    gw(3, 7, 0.3, 0, -0.2, 0.3, 0, 0.2, 0.001) + plate4(0.6), "LD 0 3 2 2 15\n",
                    "EX 0 3 4 0 1\n", 15, 1, 18},
        Partitioned{"wire_joined_to_stored_patch",
                    gw(1, 11, 0.5, 0, 0.05, 0.5, 0, 0.55, 0.001) + plate16,
                    "LD 0 1 3 3 40\n", gw(2, 5, 0.0625, 0.0625, 0, 0.0625, 0.0625, 0.25, 0.001),
                    "LD 0 2 3 3 25\n", "EX 0 2 1 0 1\n", 5 + 8 + 2, 1, 16},
        Partitioned{"stored_with_plane_symmetry", mirrored_pair, "",
                    gw(30, 7, 0, 0.4, -0.2, 0, 0.4, 0.2, 0.001), "LD 0 30 4 4 10\n",
                    "EX 0 30 4 0 1\n", 7, 1, 29},
        Partitioned{"stored_on_file_sections_in_core", four_long_wires, "LD 0 2 50 50 50\n",
                    new_140, "LD 0 10 35 35 30\n", "EX 0 10 35 0 1\n", 140, 2, 540},
        Partitioned{"stored_on_file_sections_on_file", four_long_wires, "LD 0 2 50 50 50\n",
                    new_321, "LD 0 11 40 40 30\n", "EX 0 10 1 0 1\n", 321, 3, 720},
        Partitioned{"stored_in_core_sections_on_file", three_long_wires, "LD 0 3 50 50 50\n",
                    new_251, "LD 0 11 50 50 30\n", "EX 0 10 2 0 1\n", 251, 3, 550},
        Partitioned{"reduced_matrix_out_of_core", three_long_wires, "LD 0 3 50 50 50\n", new_420,
                    "LD 0 11 50 50 30\n", "EX 0 10 52 0 1\n", 420, 4, 720}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

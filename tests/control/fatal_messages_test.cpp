// Every fatal message of the card loop, the loading and the computation
// sequence that a deck can reach: the message line on the report, a clean
// stop with exit status 0, and nothing computed after it.
#include <gtest/gtest.h>

#include "support/deck_run.h"

namespace orv {
namespace {

using test::run_deck;

const char* kHead = "CM fatal\nCE\nGW 1 5 0 0 -0.25 0 0 0.25 0.001\nGE 0\n";
// A vertical wire of 5 segments from 0.5 m to 1.5 m above the ground plane:
// segment 3 is centred at 1 m.
const char* kAbove = "CM fatal\nCE\nGW 1 5 0 0 0.5 0 0 1.5 0.001\nGE 0\n";

std::string repeat(const std::string& card, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += card + "\n";
  return s;
}

struct Case {
  const char* name;
  std::string deck;
  const char* line;  // the message line exactly as rendered
};

std::vector<Case> cases() {
  const std::string h = kHead;
  return {
      {"comment_label", "CM one\nXX two\n", "          INCORRECT LABEL FOR A COMMENT CARD"},
      {"control_label", h + "ZZ\nEN\n",
       "          FAULTY DATA CARD LABEL AFTER GEOMETRY SECTION"},
      {"comment_card_among_controls", h + "CM\nEN\n",
       "          FAULTY DATA CARD LABEL AFTER GEOMETRY SECTION"},
      {"too_many_loads", h + repeat("LD 4 1 1 1 10", 3001) + "EN\n",
       "          NUMBER OF LOADING CARDS EXCEEDS STORAGE ALLOTTED"},
      {"load_range_reversed", h + "LD 4 1 3 2 10\nEN\n",
       "          DATA FAULT ON LOADING CARD NO.=    1     ITAG STEP1=    3  IS GREATER THAN "
       "ITAG STEP2=    2"},
      {"radials_with_sommerfeld", h + "GN 2 4 0 0 4 0.01 5 0.001\nEN\n",
       " RADIAL WIRE G. S. APPROXIMATION MAY NOT BE USED WITH SOMMERFELD GROUND OPTION"},
      {"too_many_sources", h + repeat("EX 0 1 3 0 1", 257) + "EN\n",
       "          NUMBER OF EXCITATION CARDS EXCEEDS STORAGE ALLOTTED"},
      // A CP segment is resolved when its excitation is collected.
      {"coupling_segment_missing", h + "CP 9 1 1 5\nEX 0 1 3 0 1\nXQ\nEN\n",
       "          NO SEGMENT HAS AN ITAG OF     9"},
      {"too_many_networks", h + repeat("NT 1 1 1 2 0 0.01", 257) + "EN\n",
       "          NUMBER OF NETWORK CARDS EXCEEDS STORAGE ALLOTTED"},
      {"too_many_coupling_segments", h + "CP 1 1 1 2\nCP 1 3 1 4\nCP 1 5 1 1\nEN\n",
       " NUMBER OF SEGMENTS IN COUPLING CALCULATION (CP) EXCEEDS LIMIT"},
      {"source_tag_absent", h + "EX 0 9 1 0 1\nEN\n", "          NO SEGMENT HAS AN ITAG OF     9"},
      {"source_position_zero", h + "EX 0 1 0 0 1\nEN\n",
       "    CHECK DATA, PARAMETER SPECIFYING SEGMENT POSITION IN A GROUP OF EQUAL TAGS MUST "
       "NOT BE ZERO"},
      {"source_beyond_structure", h + "EX 0 0 9 0 1\nEN\n",
       "          CHECK DATA, SEGMENT NUMBER     9 IS NOT A SEGMENT OF THE STRUCTURE"},
      {"network_beyond_structure", h + "NT 1 1 0 6 0 0.01\nEN\n",
       "          CHECK DATA, SEGMENT NUMBER     6 IS NOT A SEGMENT OF THE STRUCTURE"},
      {"excitation_type_above_5", h + "EX 6 1 3 0 1\nEN\n",
       "          IMPROPER EXCITATION TYPE CHOSEN, REQUESTED TYPE IS   6"},
      {"frequency_zero", h + "FR 0 1 0 0 0\nEN\n",
       "          ERROR - FREQUENCY 0.00000E+00 MHZ IS NOT ABOVE ZERO"},
      {"additive_sweep_below_zero", h + "FR 0 3 0 0 10 -6\nEN\n",
       "          ERROR - FREQUENCY-2.00000E+00 MHZ IS NOT ABOVE ZERO"},
      {"multiplicative_sweep_by_zero", h + "FR 1 2 0 0 10 0\nEN\n",
       "          ERROR - FREQUENCY 0.00000E+00 MHZ IS NOT ABOVE ZERO"},
      {"frequency_count_negative", h + "FR 0 -2 0 0 10\nEN\n",
       "          ERROR - NUMBER OF FREQUENCIES    -2 ON FR CARD IS BELOW ZERO"},
      {"load_type_above_5", h + "LD 6 1 1 1 10\nEX 0 1 3 0 1\nXQ\nEN\n",
       "          IMPROPER LOAD TYPE CHOOSEN, REQUESTED TYPE IS   6"},
      {"load_tag_absent", h + "LD 4 7 0 0 10\nEX 0 1 3 0 1\nXQ\nEN\n",
       "          LOADING DATA CARD ERROR, NO SEGMENT HAS AN ITAG =     7"},
      {"parallel_load_without_elements", h + "LD 1 1 0 0 0 0 0\nEX 0 1 3 0 1\nXQ\nEN\n",
       "          LOADING DATA CARD ERROR, PARALLEL LOAD WITHOUT R, L OR C ON CARD NO.    1"},
      {"parallel_per_metre_without_elements", h + "LD 4 1 1 1 5\nLD 3 0 2 2\nEX 0 1 3 0 1\nXQ\nEN\n",
       "          LOADING DATA CARD ERROR, PARALLEL LOAD WITHOUT R, L OR C ON CARD NO.    2"},
      {"wire_conductivity_zero", h + "LD 5 1 0 0 0\nEX 0 1 3 0 1\nXQ\nEN\n",
       "          LOADING DATA CARD ERROR, WIRE CONDUCTIVITY MUST BE ABOVE ZERO, CARD NO.    1"},
      {"load_range_beyond_structure", h + "LD 4 0 3 9 10\nEX 0 1 3 0 1\nXQ\nEN\n",
       "          LOADING DATA CARD ERROR, SEGMENTS     3 THRU     9 ARE NOT ALL IN THE "
       "STRUCTURE OF     5 SEGMENTS"},
      {"load_range_from_zero", h + "LD 4 0 0 3 10\nEX 0 1 3 0 1\nXQ\nEN\n",
       "          LOADING DATA CARD ERROR, SEGMENTS     0 THRU     3 ARE NOT ALL IN THE "
       "STRUCTURE OF     5 SEGMENTS"},
      {"ground_type_unknown", h + "GN 3 0 0 0 13 0.005\nEN\n",
       "          ERROR - GROUND TYPE     3 ON GN CARD IS NOT -1, 0, 1 OR 2"},
      {"ground_type_negative", h + "GN -5 0 0 0 13 0.005\nEN\n",
       "          ERROR - GROUND TYPE    -5 ON GN CARD IS NOT -1, 0, 1 OR 2"},
      {"screen_wire_count_negative", h + "GN 0 -4 0 0 13 0.005 0.5 0.001\nEN\n",
       "          ERROR - RADIAL GROUND SCREEN OF    -4 WIRES OF RADIUS 1.00000E-03 METERS: BOTH "
       "MUST BE ABOVE ZERO"},
      {"screen_wire_radius_zero", h + "GN 0 4 0 0 13 0.005 0.5 0\nEN\n",
       "          ERROR - RADIAL GROUND SCREEN OF     4 WIRES OF RADIUS 0.00000E+00 METERS: BOTH "
       "MUST BE ABOVE ZERO"},
      {"ground_without_constants", h + "GN 0 0 0 0 0 0\nEX 0 1 3 0 1\nXQ\nEN\n",
       "          ERROR - FINITE GROUND WITH ZERO DIELECTRIC CONSTANT AND ZERO CONDUCTIVITY"},
      // A negative conductivity is converted once, at 10 MHz (epsilon 4 - 0.5j);
      // at 15 MHz the grids made at 10 MHz no longer match (4 - 0.33333j).
      {"sommerfeld_grids_mismatch",
       std::string(kAbove) + "FR 0 2 0 0 10 5\nGN 2 0 0 0 4 -0.5\nEX 0 1 3 0 1\nXQ\nEN\n",
       " ERROR IN GROUND PARAMETERS -\n COMPLEX DIELECTRIC CONSTANT FROM FILE IS 4.00000E+00"
       "-5.00000E-01\n                                REQUESTED 4.00000E+00-3.33333E-01"},
      // RP mode 1 at height 1 m on the axis: the centre of segment 3.
      {"finite_range_at_segment_centre",
       std::string(kAbove) + "GN 0 0 0 0 10 0.01\nEX 0 1 3 0 1\nRP 1 1 1 0 1 0 0 0 0\nEN\n",
       "          ERROR - RP MODE 1: THE FIELD POINT IS AT THE CENTRE OF SEGMENT     3 OR OF ITS "
       "IMAGE"},
  };
}

TEST(FatalMessages, EachStopsCleanlyWithItsLine) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto r = run_deck(c.deck, std::string("fatal_") + c.name);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.report.find(std::string("\n") + c.line + "\n"), std::string::npos) << r.report;
    // The message is the last thing written: no run time, no table after it.
    const std::string tail = test::rtrim(r.report);
    EXPECT_TRUE(test::ends(tail, test::rtrim(c.line))) << r.report;
    EXPECT_EQ(r.report.find("RUN TIME"), std::string::npos);
  }
}

// The end of the deck among the comment cards is a failure the system does
// not handle: a diagnostic on the error stream and exit status 2.
TEST(FatalMessages, EndOfDeckAmongCommentsIsAnIoFailure) {
  const auto r = run_deck("CM only a comment\n", "fatal_eof_comments");
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(r.err.empty());
}

// A card that breaks no rule but reaches a warning goes on.
TEST(FatalMessages, NearFieldWarningDoesNotStop) {
  const auto r = run_deck(std::string(kHead) + "FR 0 2 0 0 10 5\nNE 0 1 1 1\nNH 0 1 1 1\nEN\n",
                          "warning_goes_on");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.report.find("\n          LAST CARD READ IS USED\n"), std::string::npos) << r.report;
  EXPECT_NE(r.report.find("RUN TIME"), std::string::npos);
}

}  // namespace
}  // namespace orv

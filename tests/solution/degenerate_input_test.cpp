// Whole process: decks whose values leave a computation without a finite
// result stop with a report line that names the fault, never a table of
// NaN or infinite values; a scratch file that cannot be made is named.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "support/deck_run.h"

namespace {

using namespace orv::test;

struct Case {
  const char* deck;  // below tests/solution/decks
  const char* last;  // the report's last non-blank line, exactly
};

const Case kCases[] = {
    // Y12 = j/(Z0 sin bl): Z0 = 0 makes every admittance infinite.
    {"line_zero_impedance.deck",
     " ERROR - - TRANSMISSION LINE OF NETWORK CARD   1 HAS A CHARACTERISTIC IMPEDANCE OF ZERO"},
    // Length 0 is replaced by the distance between the port centres, 0
    // here: sin bl = 0.
    {"line_no_length.deck",
     " ERROR - - TRANSMISSION LINE OF NETWORK CARD   1 HAS NO ELECTRICAL LENGTH"},
    // NX keeps the source lists; the next structure has 5 segments.
    {"source_beyond_structure.deck",
     "          ERROR - VOLTAGE SOURCE ON SEGMENT    40 BUT THE STRUCTURE HAS     5 SEGMENTS"},
    {"slope_source_beyond_structure.deck",
     "          ERROR - VOLTAGE SOURCE ON SEGMENT    30 BUT THE STRUCTURE HAS     5 SEGMENTS"},
};

// A kept source on a segment the next structure has still drives it: both
// structures print an input-parameter row for segment 3, and the run ends.
TEST(KeptSources, DriveTheNextStructure) {
  const DeckRun r = run_fixture("solution/decks/source_kept_by_next_structure.deck");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(rows_after(r.report, "ANTENNA INPUT PARAMETERS", "     1     3").size(), 2u) << r.report;
  EXPECT_NE(r.report.find("RUN TIME ="), std::string::npos);
}

class DegenerateDeck : public ::testing::TestWithParam<Case> {};

TEST_P(DegenerateDeck, StopsWithItsMessage) {
  const Case& c = GetParam();
  const DeckRun r = run_fixture(std::string("solution/decks/") + c.deck);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(last_line(r.report), c.last) << r.report;
  EXPECT_EQ(r.report.find("NaN"), std::string::npos);
  EXPECT_EQ(r.report.find("Inf"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(All, DegenerateDeck, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.deck;
  return n.substr(0, n.find('.'));
});

// A structure larger than the store goes out of core; when its first scratch
// file cannot be created (a directory stands in its place) the run ends with
// exit status 2 and a message that names the file.
TEST(ScratchFiles, OneThatCannotBeCreatedIsNamed) {
  const FreshDir dir("orv_scratch_blocked_");
  ASSERT_TRUE(dir.ok());
  ASSERT_EQ(mkdir(dir.file("SCRT11.ORV").c_str(), 0755), 0);
  const ProcessRun p = run_program(dir.path(), "orvsolve-500",
                                   "'" + test_file("solution/decks/outcore_600.deck") + "' out.rpt", "");
  EXPECT_EQ(p.status, 2);
  EXPECT_NE(p.err.find("cannot create scratch file on unit 11 (SCRT11.ORV)"), std::string::npos)
      << p.err;
}

}  // namespace

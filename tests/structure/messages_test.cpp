// Every fatal message of the geometry section that a deck can reach: the
// last report line and the exit status (0, as for every stop the system
// makes itself).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/deck_run.h"
#include "geometry_decks.h"

namespace orv {
namespace {

using test::last_line;
using test::run_geometry_report;

// One deck that must stop the run in the geometry section, with the text that stop must leave
// behind. A row tests one stop only, since the run ends at the first error it meets.
struct Case {
  const char* what;
  // Kept in deck order, which can itself be the error: GF after GW is rejected for its position.
  std::vector<std::string> cards;
  // Compared exactly, so leading blanks and trailing padding count: the row for a missing NGF file
  // ends in 69 blanks.
  std::string last;  // the last report line, rendered by hand
};

// The limit applies to segments and patches together and is 30000, as FullArraysAreAccepted shows
// from the other side.
const std::string dimension =
    " NUMBER OF WIRE SEGMENTS AND SURFACE PATCHES EXCEEDS DIMENSION LIMIT.";
// This is the last line only where no echo of the card follows it. Rows whose card is echoed
// expect the echo instead.
const std::string card_error = " GEOMETRY DATA CARD ERROR";
// Several different checks end in this same line, so only the text in what tells these rows apart
// when one fails.
const std::string patch_error = " PATCH DATA ERROR";

// The sizes sit just past a limit where they can. 20000 + 10001 segments make 30001, three sectors
// of 10001 make 30003, and 2147483000 + 1000 exceeds the largest 32-bit int. In the patch division
// row 29998 + 1 segments and 1 patch fill the 30000 places exactly; the second wire then stands on
// the patch centre (0.5, 0.5, 0), and dividing that patch into four needs three more. For the
// junction of 362 ends, one wire plus 361 copies turned by 360/362 degrees all share the origin.
// The value 1e12 echoes as asterisks because it does not fit a ten-column field.
const std::vector<Case> cases = {
    {"wire past the arrays", {"GW 1 30001 0 0 0 1 0 0 0.001"}, dimension},
    {"second wire past the arrays", {"GW 1 20000 0 0 0 1 0 0 0.001", "GW 2 10001 0 0 1 1 0 1 0.001"},
     dimension},
    {"patch surface past the arrays", {"SM 200 200 0 0 0 1 0 0", "SC 0 0 1 1 0"}, dimension},
    {"reflection past the arrays", {"GW 1 20000 1 0 0 2 0 0 0.001", "GX 0 100"}, dimension},
    {"rotation past the arrays", {"GW 1 10001 1 0 0 2 0 0 0.001", "GR 0 3"}, dimension},
    {"copies past the arrays", {"GW 1 15001 1 0 0 2 0 0 0.001", "GM 0 1 0 0 0 0 0 1 0"}, dimension},
    {"patch division past the arrays",
     {"GW 1 29998 0 0 2 1 0 2 0.00001", "GW 2 1 0.5 0.5 0 0.5 0.5 1 0.001", "SP 0 1 0 0 0 1 0 0",
      "SC 0 0 1 1 0", "GE 0"},
     dimension},
    {"GF after a wire", {"GW 1 1 0 0 0 1 0 0 0.001", "GF 0"},
     " ERROR - GF MUST BE FIRST GEOMETRY DATA CARD"},
    {"GF first, no file", {"GF 0 NO-SUCH.NGF"},
     "ERROR opening NGF-file : NO-SUCH.NGF" + std::string(69, ' ')},
    {"GC alone", {"GC 0 0 1 0.001 0.002"},
     " GC  0    0   1.00000   0.00100   0.00200   0.00000   0.00000   0.00000   0.00000"},
    {"unknown card", {"GW 1 1 0 0 0 1 0 0 0.001", "XX 1 2 -1.5"},
     " XX  1    2  -1.50000   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000"},
    {"tapered wire without GC", {"GW 1 3 0 0 0 1 0 0 0", "GW 2 1 0 0 0 1 0 0 0.001"}, card_error},
    {"GC with a zero radius", {"GW 1 3 0 0 0 1 0 0 0", "GC 0 0 1 0.001 0"}, card_error},
    {"negative segment count", {"GW 1 -1 0 0 0 1 0 0 0.001"},
     " GW  1   -1   0.00000   0.00000   0.00000   1.00000   0.00000   0.00000   0.00100"},
    {"negative arc segment count", {"GA 1 -2 1 0 90 0.001"},
     " GA  1   -2   1.00000   0.00000  90.00000   0.00100   0.00000   0.00000   0.00000"},
    {"GM start tag out of range", {"GW 1 1 0 0 0 1 0 0 0.001", "GM 0 0 0 0 0 0 0 0 1e12"},
     " GM  0    0   0.00000   0.00000   0.00000   0.00000   0.00000   0.00000**********"},
    {"GM negative copies", {"GW 1 1 0 0 0 1 0 0 0.001", "GM 0 -1 0 0 0 0 0 1 0"},
     " GM  0   -1   0.00000   0.00000   0.00000   0.00000   0.00000   1.00000   0.00000"},
    {"copied tag out of range", {"GW 2147483000 1 0 0 0 1 0 0 0.001", "GM 1000 1 0 0 0 0 0 1 0"},
     card_error},
    {"SC without a patch", {"SC 0 1 0 0 0 1 1 1"}, patch_error},
    {"SP with I1 not 0", {"SP 1 1 0 0 0 1 0 0"}, patch_error},
    {"SP shape out of range", {"SP 0 4 0 0 0 1 0 0"}, patch_error},
    {"SM with no patches along side 1", {"SM 0 2 0 0 0 1 0 0"}, patch_error},
    {"SP not followed by SC", {"SP 0 1 0 0 0 1 0 0", "GW 1 1 0 0 1 1 0 1 0.001"}, patch_error},
    {"SM not followed by SC", {"SM 2 2 0 0 0 1 0 0", "GE 0"}, patch_error},
    {"SC continuation as a triangle", {"SP 0 1 0 0 0 1 0 0", "SC 0 0 1 1 0", "SC 0 2 0 2 0"},
     patch_error},
    {"SC after a triangle", {"SP 0 2 0 0 0 1 0 0", "SC 0 0 1 1 0", "SC 0 1 0 2 0"}, patch_error},
    {"patch with coincident corners", {"SP 0 1 0 0 0 0 0 0", "SC 0 0 1 1 0"}, patch_error},
    {"zero-length segment", {"GW 1 1 0.5 0 0 0.5 0 0 0.001"}, " SEGMENT DATA ERROR"},
    {"negative radius", {"GW 1 1 0 0 0 1 0 0 -0.001"}, " SEGMENT DATA ERROR"},
    {"arc span of 360.00001", {"GA 1 4 1 0 360.00001 0.001"},
     " ERROR -- ARC ANGLE EXCEEDS 360. DEGREES"},
    {"arc span of -360.00001", {"GA 1 4 1 10 -350.00001 0.001"},
     " ERROR -- ARC ANGLE EXCEEDS 360. DEGREES"},
    {"folded quadrilateral", {"SP 0 3 0 0 0 2 0 0", "SC 0 3 2 1 0 0 1 0.1"},
     " ERROR -- CORNERS OF QUADRILATERAL PATCH DO NOT LIE IN A PLANE"},
    {"segment in the plane of symmetry", {"GW 1 1 0 0 0 1 0 0 0.001", "GX 0 001"},
     " GEOMETRY DATA ERROR--SEGMENT    1 LIES IN PLANE OF SYMMETRY"},
    {"segment 1e-6 off the plane",
     {"GW 1 2 0 0 0.000001 1 0 0.000001 0.001", "GX 0 001"},
     " GEOMETRY DATA ERROR--SEGMENT    1 LIES IN PLANE OF SYMMETRY"},
    {"segment crossing the plane", {"GW 1 1 1 0 0 1 0.5 0 0.001", "GW 2 1 -1 1 0 1 1 0 0.001", "GX 0 100"},
     " GEOMETRY DATA ERROR--SEGMENT    2 LIES IN PLANE OF SYMMETRY"},
    {"patch in the plane of symmetry", {"SP 0 0 0.5 0.5 0 90 0 1", "GX 0 001"},
     " GEOMETRY DATA ERROR--PATCH   1 LIES IN PLANE OF SYMMETRY"},
    {"GR with no sectors", {"GW 1 1 1 0 0 2 0 0 0.001", "GR 0 0"},
     " GEOMETRY DATA ERROR-- GR SECTOR COUNT     0 IS OUTSIDE 1 TO 16"},
    {"GR with 17 sectors", {"GW 1 1 1 0 0 2 0 0 0.001", "GR 0 17"},
     " GEOMETRY DATA ERROR-- GR SECTOR COUNT    17 IS OUTSIDE 1 TO 16"},
    {"end below ground", {"GW 1 1 0 0 -0.002 0 0 1 0.001", "GE 1"},
     " GEOMETRY DATA ERROR-- SEGMENT    1 EXTENDS BELOW GROUND"},
    {"mirror half below ground", {"GW 1 1 0 0 0.1 0 0 1 0.001", "GX 0 001", "GE 1"},
     " GEOMETRY DATA ERROR-- SEGMENT    2 EXTENDS BELOW GROUND"},
    {"segment in the ground plane", {"GW 1 1 0 0 0 1 0 0 0.001", "GE 1"},
     " GEOMETRY DATA ERROR--SEGMENT    1 LIES IN GROUND PLANE."},
    {"ring broken by a one-sided code",
     {"GW 1 1 1.005 0 0 11.005 0 0 0.001", "GW 2 1 0 0 0 1 0 0 0.001"},
     " CONNECT - SEGMENT CONNECTION ERROR FOR SEGMENT    0"},
    {"patch contact inside a ring",
     {"GW 1 1 0.5 0.5 0 0.5 0.5 1 0.001", "GW 2 1 0.5 0.5 0 0.5 1.5 1 0.001", "SP 0 1 0 0 0 1 0 0",
      "SC 0 0 1 1 0"},
     " CONNECT - SEGMENT CONNECTION ERROR FOR SEGMENT    1"},
    {"ground contact inside a ring",
     {"GW 1 1 0 0 0.005 0 1 0.5 0.001", "GW 2 1 0 0 0.005 0 0 10 0.001", "GE 1"},
     " CONNECT - SEGMENT CONNECTION ERROR FOR SEGMENT    2"},
    {"junction of 362 ends",
     {"GW 1 1 0 0 0 1 0 0 0.001", "GM 1 361 0 0 0.994475138121547 0 0 0 0"},
     " CONNECT - SEGMENT CONNECTION ERROR FOR SEGMENT  362"},
    {"GM from a tag no segment bears", {"GW 1 1 0 0 0 1 0 0 0.001", "GM 0 0 0 0 0 1 0 0 9"},
     "          NO SEGMENT HAS AN ITAG OF     9"},
    {"no segments and no patches", {"GE 0"},
     " GEOMETRY DATA ERROR-- THE STRUCTURE HAS NO SEGMENTS AND NO PATCHES"},
};

TEST(GeometryMessages, EveryFatalMessage) {
  // Whole runs of the program: a comment card, then the geometry cards.
  int n = 0;
  // The checks in the loop are EXPECTs, so one wrong message does not hide the rows after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // CE closes the comment cards, so the next line is read as the first geometry card, which the
    // GF rows depend on.
    std::string deck = "CE geometry message\n";
    for (const std::string& card : c.cards) deck += card + "\n";
    // The run name carries the row's position, counted from 1, so inserting a row renumbers the
    // runs after it.
    const auto r = test::run_deck(deck, "geom_message_" + std::to_string(++n));
    // A normal run also ends with status 0, so this alone does not show that the deck was
    // rejected; the comparison of the last line does.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(last_line(r.report), c.last);
  }
}

TEST(GeometryDeck, ReadThroughTheCardParser) {
  // Lower-case mnemonic, commas, an empty field between commas and a "!"
  // comment: a grounded wire, a junction of three ends, a patch.
  const auto r = test::run_deck(
      test::fixture("structure/decks/junction_ground_patch.deck"), "geom_deck_parser");
  EXPECT_EQ(r.status, 0) << r.err;
  // In the junction line a minus sign marks end 1 of a segment, so end 2 of segment 4 meets end 1
  // of segments 5 and 9. Segment 1 is centred at z = 0.125 with length 0.25 and so starts at z =
  // 0; its end 1 code is its own number, the mark of a ground contact. Segment 12 has code 0 at
  // end 2, a free end.
  const char* lines[] = {
      "   TOTAL SEGMENTS USED=   12     NO. SEG. IN A SYMMETRIC CELL=   12     SYMMETRY FLAG=  0",
      "   TOTAL PATCHES USED=    1      NO. PATCHES IN A SYMMETRIC CELL=    1",
      "     1         4   -5   -9",
      "     1   0.00000   0.00000   0.12500   0.25000   90.00000   0.00000   0.00100     1    1    2      1",
      "    12   0.00000   0.87500   1.00000   0.25000    0.00000  90.00000   0.00100    11   12    0      3",
  };
  // The line breaks on both sides force a match of the whole line, and the one put before the
  // report lets its first line match too.
  for (const char* l : lines)
    EXPECT_NE(("\n" + r.report).find("\n" + std::string(l) + "\n"), std::string::npos) << l << "\n" << r.report;
}

// The table above sees only the last line, which for an echoed card is the echo. This checks that
// the error message stands directly before it.
TEST(GeometryMessages, EchoFollowsTheCardError) {
  const auto o = run_geometry_report({"GC 0 0 1 0.001 0.002"});
  const std::string t = o.text;
  EXPECT_NE(t.find("\n GEOMETRY DATA CARD ERROR\n GC  0"), std::string::npos) << t;
}

// The taper values are reported before the zero radius is rejected, so the user sees the numbers
// that caused the error.
TEST(GeometryMessages, TaperedLinesComeBeforeTheError) {
  const auto o = run_geometry_report({"GW 1 3 0 0 0 1 0 0 0", "GC 0 0 1 0.001 0"});
  EXPECT_NE(o.text.find("         ABOVE WIRE IS TAPERED.  SEG. LENGTH RATIO =  1.00000\n"
                        "                                 RADIUS FROM  0.00100 TO  0.00000\n"
                        " GEOMETRY DATA CARD ERROR\n"),
            std::string::npos)
      << o.text;
}

// The wire lies at z = 2, clear of the patch at z = 0. A wire end on the patch would divide it and
// push the total past the limit.
TEST(GeometryMessages, FullArraysAreAccepted) {
  // nseg + npat = ldim exactly: 29999 segments and one patch.
  const auto o = run_geometry_report(
      {"GW 1 29999 0 0 2 1 0 2 0.00001", "SP 0 1 0 0 0 1 0 0", "SC 0 0 1 1 0", "GE 0"});
  // Status -1 means datagn returned; a stop would have put its own status here, even 0.
  EXPECT_EQ(o.status, -1) << last_line(o.text);
  EXPECT_EQ(data.nseg + data.npat, maxSEG);
  // Patches are stored downward from data.ldim, so the patch takes place 30000 and segment 29999
  // is its direct neighbour. Its tag shows that the wire was filled in up to the last segment.
  EXPECT_EQ(data.itag[29999], 1);
}

}  // namespace
}  // namespace orv

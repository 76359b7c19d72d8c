// The wire table, the segmentation and patch tables, the summary
// and symmetry lines, and the geometry plot records, against lines rendered
// by hand from their format descriptions.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/format.h"
#include "common/report.h"
#include "geometry_decks.h"
#include "support/report_text.h"
#include "support/work_dir.h"

namespace orv {
namespace {

using test::run_geometry_report;

// Runs small geometry decks through run_geometry_report and compares what comes back with lines
// written out in advance. One table-driven test looks for whole report lines per deck, a second
// builds the lines of a crowded junction, and a third reads the plot file back from disk. has_line
// does the report matching, so neither the order of lines nor how often one occurs is checked. The
// plot test also reads the shared blocks data and plot that the run leaves filled, so it must look
// at them before another run replaces them.
bool has_line(const std::string& text, const std::string& line) {
  // The newline put in front lets the first line of the text match like the others. Columns and
  // trailing blanks count, and a last line without a newline is not found.
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// One case of the table: the cards to run and the report lines expected from them. A new case
// needs no code, only another entry in decks.
struct Deck {
  const char* what;
  std::vector<std::string> cards;
  std::vector<std::string> lines;  // each must appear as a whole report line
};

// The numbers follow from the cards. In the helix deck 16 helix and 4 arc segments make 20, and
// three moved copies bring the total to 80; the arc line still shows radius 2.00000 because GS
// comes after it. In the ground contact deck the wire starts at z = 0.0004, so segment 1 would end
// at 0.5002; with its lower end drawn down to 0 it has length 0.50020 and centre 0.25010, and its
// first connection is its own number, 1.
const std::vector<Deck> decks = {
    {"wire, rectangle, tables",
     {"GW 1 2 0 0 0 0 0 1 0.001", "SP 0 1 2 0 0 3 0 0", "SC 0 0 3 1 0", "GE 0"},
     {"                                 - - - STRUCTURE SPECIFICATION - - -",
      "                                     COORDINATES MUST BE INPUT IN",
      "  WIRE                                                                               NO. OF    FIRST  LAST     TAG",
      "     1    0.00000    0.00000    0.00000     0.00000    0.00000    1.00000    0.00100      2        1     2       1",
      "     1R   2.00000    0.00000    0.00000     3.00000    0.00000    0.00000",
      "          3.00000    1.00000    0.00000     2.00000    1.00000    0.00000",
      "   TOTAL SEGMENTS USED=    2     NO. SEG. IN A SYMMETRIC CELL=    2     SYMMETRY FLAG=  0",
      "   TOTAL PATCHES USED=    1      NO. PATCHES IN A SYMMETRIC CELL=    1",
      "         - MULTIPLE WIRE JUNCTIONS -",
      " JUNCTION    SEGMENTS  (- FOR END 1, + FOR END 2)",
      "  NONE",
      "                                 - - - - SEGMENTATION DATA - - - -",
      "     1   0.00000   0.00000   0.25000   0.50000   90.00000   0.00000   0.00100     0    1    2      1",
      "     2   0.00000   0.00000   0.75000   0.50000   90.00000   0.00000   0.00100     1    2    0      1",
      "                                            - - - SURFACE PATCH DATA - - -",
      "    1   2.50000   0.50000   0.00000   0.0000  0.0000  1.0000   1.00000   1.0000  0.0000  0.0000   0.0000  1.0000  0.0000"}},
    {"helix, arc, scaling, move",
     {"GH 2 16 0.3 1.2 0.1 0 0.1 0 0.001", "GA 3 4 2 0 90 0.01", "GS 0 0 2", "GM 1 3 0 0 90 0 0 0 0",
      "GE 0"},
     {"     HELIX STRUCTURE-   AXIAL SPACING BETWEEN TURNS =   0.300 TOTAL AXIAL LENGTH =   1.200",
      "     1  RADIUS OF HELIX =     0.100     0.000     0.100     0.000           0.00100      16        1    16       2",
      "     THE PITCH ANGLE IS   25.5228", "     THE LENGTH OF WIRE/TURN IS    0.6963",
      "     2  ARC RADIUS =  2.00000  FROM   0.000 TO  90.000 DEGREES               0.01000      4       17    20       3",
      "      STRUCTURE SCALED BY FACTOR   2.00000",
      "      THE STRUCTURE HAS BEEN MOVED, MOVE DATA CARD IS -",
      "        1    3   0.00000   0.00000  90.00000   0.00000   0.00000   0.00000   0.00000",
      "   TOTAL SEGMENTS USED=   80     NO. SEG. IN A SYMMETRIC CELL=   80     SYMMETRY FLAG=  0"}},
    {"spiral and tapered wire",
     {"GH 1 12 0.2 0.8 0.1 0 0.2 0 0.001", "GW 2 3 1 1 1 2 1 1 0", "GC 0 0 1.5 0.001 0.004"},
     {"     THE CONE ANGLE OF THE SPIRAL IS    0.1244",
      "         ABOVE WIRE IS TAPERED.  SEG. LENGTH RATIO =  1.50000",
      "                                 RADIUS FROM  0.00100 TO  0.00400"}},
    {"surface", {"SM 2 3 0 0 0 1 0 0", "SC 0 0 1 1 0 5 5 5"},
     {"     1R   0.00000    0.00000    0.00000     1.00000    0.00000    0.00000     SURFACE -   2 BY  3 PATCHES",
      "          1.00000    1.00000    0.00000     0.00000    1.00000    0.00000",
      "   TOTAL PATCHES USED=    6      NO. PATCHES IN A SYMMETRIC CELL=    6"}},
    {"rotational symmetry", {"GW 1 3 0.1 0 0 1 0 0 0.001", "GR 10 4"},
     {"      STRUCTURE ROTATED ABOUT Z-AXIS  4 TIMES.  LABELS INCREMENTED BY   10",
      "   TOTAL SEGMENTS USED=   12     NO. SEG. IN A SYMMETRIC CELL=    3     SYMMETRY FLAG= -1",
      " STRUCTURE HAS   4 FOLD ROTATIONAL SYMMETRY"}},
    {"three planes", {"GW 1 1 0.1 0.2 0.3 0.5 0.6 0.7 0.001", "GX 5 111"},
     {"      STRUCTURE REFLECTED ALONG THE AXES X Y Z.  TAGS INCREMENTED BY    5",
      " STRUCTURE HAS 3 PLANES OF SYMMETRY"}},
    {"two planes, one blank axis", {"GW 1 1 0.1 0.2 0.3 0.5 0.6 0.7 0.001", "GX 5 101"},
     {"      STRUCTURE REFLECTED ALONG THE AXES X   Z.  TAGS INCREMENTED BY    5",
      " STRUCTURE HAS 2 PLANES OF SYMMETRY"}},
    {"x-y plane taken by the ground", {"GW 1 1 0.1 0.2 0.3 0.5 0.6 0.7 0.001", "GX 0 001", "GE -1"},
     {"   GROUND PLANE SPECIFIED.",
      "   TOTAL SEGMENTS USED=    2     NO. SEG. IN A SYMMETRIC CELL=    2     SYMMETRY FLAG=  0"}},
    {"ground contact",
     {"GW 1 2 0 0 0.0004 0 0 1 0.001", "GE 1"},
     {"   GROUND PLANE SPECIFIED.",
      "   WHERE WIRE ENDS TOUCH GROUND, CURRENT WILL BE INTERPOLATED TO IMAGE IN GROUND PLANE.",
      "     1   0.00000   0.00000   0.25010   0.50020   90.00000   0.00000   0.00100     1    1    2      1"}},
    {"junction lines",
     {"GW 1 1 0 0 0 1 0 0 0.001", "GW 2 1 0 0 0 0 1 0 0.001", "GW 3 1 0 0 0 0 0 1 0.001",
      "GW 4 1 5 0 0 6 0 0 0.001", "GW 5 1 5 0 0 5 1 0 0.001", "GW 6 1 5 0 0 5 0 1 0.001"},
     {"     1        -1   -2   -3", "     2        -4   -5   -6"}},
};

TEST(GeometryTables, LinesAsLaidOut) {
  for (const Deck& d : decks) {
    // Names the deck in each failure message, since all decks share the same assertions.
    SCOPED_TRACE(d.what);
    const auto o = run_geometry_report(d.cards);
    // A wrong status ends the whole test here, so the decks after it are not run.
    ASSERT_EQ(o.status, -1) << o.text;
    // Missing lines don't stop the loop, so one run reports them all, each with the full text.
    for (const std::string& l : d.lines) EXPECT_TRUE(has_line(o.text, l)) << "missing: [" << l << "]\n" << o.text;
  }
}

TEST(GeometryTables, JunctionOfMoreThanTwentyEndsWraps) {
  // 22 radial wires at one point: twenty entries on the first line, the
  // rest on a line indented by 11 columns.
  const auto o = run_geometry_report({"GW 1 1 0 0 0 1 0 0 0.001", "GM 1 21 0 0 16.363636363636363 0 0 0 0"});
  // The card's angle is 360/22 degrees, so the wire and its 21 turned copies spread evenly without
  // overlapping, and each keeps end 1 at the origin.
  ASSERT_EQ(o.status, -1);
  // Eleven columns: the junction number in the first six, then five blanks. Continuation lines are
  // indented by the same width.
  std::string first = "     1     ";
  for (int k = 1; k <= 20; ++k) {
    char b[8];
    // End 1 is listed as a negative number, so wire 20 gives "  -20": five characters and the
    // terminator, which fit in b.
    std::snprintf(b, sizeof b, "%5d", -k);
    first += b;
  }
  EXPECT_TRUE(has_line(o.text, first)) << o.text;
  // Eleven blanks of indent, then the two entries left over, each five wide.
  EXPECT_TRUE(has_line(o.text, "             -21  -22")) << o.text;
}

TEST(GeometryTables, GeometryRecordsPerSegment) {
  // GE I2 = 1: one record per segment, in order: centre, length, ALPHA,
  // BETA, radius, then iend1, i, iend2 (no tag).
  // The plot file is made in the working directory: use one of our own.
  const test::InFreshDir here("orv_geom_plot_");
  // Checked before the run, so that no plot file is written elsewhere when the directory could not
  // be made.
  ASSERT_TRUE(here.ok());
  plot_close_for_tests();
  const auto o = run_geometry_report({"GW 7 2 0 0 0 0 0 1 0.001", "GE 0 1"});
  ASSERT_EQ(o.status, -1);
  // The second integer of the GE card arrives here.
  EXPECT_EQ(plot.iplt1, 1);
  std::vector<std::string> want;
  // Segments are numbered from 1 in the shared arrays. The expected values come from those arrays,
  // so this loop tests the layout and order of the records, not the geometry itself.
  for (int i = 1; i <= 2; ++i) {
    // ALPHA of a vertical segment: atan2(1, 0) times 57.29577951.
    const double alpha = 1.5707963267948966 * 57.29577951;
    // i stands between the two connections as the segment's own number; for segment 1 of this wire
    // the three are 0, 1, 2.
    want.push_back(free_line({data.segx[i], data.segy[i], data.segz[i], data.seglen[i], alpha, 0.0,
                              data.segrad[i], data.iend1[i], i, data.iend2[i]}));
  }
  // Must come before the read below, which opens the file by name and sees only what has been
  // written out.
  plot_close_for_tests();
  // Compares the entire file, so an extra, missing or reordered record fails; an unreadable file
  // reads as empty and fails too.
  EXPECT_EQ(test::slurp("PLTDAT.ORV"), want[0] + want[1]);
  // A check that does not depend on the arrays: two segments on a wire from z = 0 to 1 have
  // centres at 0.25 and 0.75.
  EXPECT_NE(want[0].find(" 0.25"), std::string::npos);  // the centre of segment 1, not end 1
  // The flags are global and would carry the plot request into later tests in the same process.
  plot.iplt1 = plot.iplt2 = 0;
}

}  // namespace
}  // namespace orv

// The loading table of a whole run: every row form of the loads, the ALL
// row, blank fields for values of 1e-30 and below, and the note on segments
// loaded twice.
#include <gtest/gtest.h>

#include "support/deck_run.h"

namespace orv {
namespace {

using namespace test;

TEST(LoadingTable, RowsAsRendered) {
  const auto r = run_deck(fixture("structure/decks/loading_table.deck"), "loading_table");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> got;
  bool on = false;
  for (const std::string& l : lines_of(r.report)) {
    if (has(l, "STRUCTURE IMPEDANCE LOADING")) on = true;
    if (has(l, "ANTENNA ENVIRONMENT")) break;
    if (on && !rtrim(l).empty()) got.push_back(rtrim(l));
  }
  const std::string s7(7, ' ');
  const std::vector<std::string> want = {
      std::string(30, ' ') + " - - - STRUCTURE IMPEDANCE LOADING - - -",
      s7 + "LOCATION          RESISTANCE   INDUCTANCE  CAPACITANCE       IMPEDANCE (OHMS)     "
           "CONDUCTIVITY    TYPE",
      "    ITAG FROM THRU          OHMS        HENRYS       FARADS        REAL      IMAGINARY    "
      "MHOS/METER",
      "       1    2    3      5.0000E+01   1.0000E-06   1.0000E-12                            "
      "               SERIES",
      "     ALL                                                       3.0000E+01  -2.0000E+01  "
      "              FIXED IMPEDANCE",
      "       1                                                                                 "
      "5.8000E+07     WIRE",
      // R = 1e-31 prints blank; the card still loads its capacitance.
      "       2                                          1.0000E-12                            "
      "              PARALLEL",
      "            5    6      1.0000E+02   1.0000E-07                                         "
      "              PARALLEL (PER METER)",
      // Tag 1 has four segments: from 9 loads nothing and is no error.
      "       1    9    9      1.0000E+00                                                       "
      "              SERIES (PER METER)",
      "          NOTE, SOME OF THE ABOVE SEGMENTS HAVE BEEN LOADED TWICE - IMPEDANCES ADDED",
  };
  EXPECT_EQ(got, want) << r.report;
}

}  // namespace
}  // namespace orv

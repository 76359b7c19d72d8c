// A slope-discontinuity source on a segment too fat for its thin-wire factor
// is refused with a message instead of an infinite or reversed current.
#include <string>

#include <gtest/gtest.h>

#include "support/deck_run.h"

namespace {

using orv::test::last_line;
using orv::test::run_deck;

// Ten segments of 0.025 m on a wire of the given radius (m), a
// slope-discontinuity source on segment 6.
std::string fat_wire_deck(const char* radius) {
  return std::string("CM fat wire\nCE\nGW 1 10 0 0 -0.125 0 0 0.125 ") + radius +
         "\nGE 0\nFR 0 1 0 0 299.8\nEX 5 1 6 0 1\nXQ\nEN\n";
}

TEST(SlopeSourceLimit, SegmentNotLongerThanETimesItsRadiusIsRefused) {
  // 10 segments of 0.025 m on a wire of radius 0.01 m: length / radius = 2.5 < e.
  const std::string deck = fat_wire_deck("0.01");
  const auto r = run_deck(deck, "slope_source_fat");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(last_line(r.report),
            " ERROR - SLOPE-DISCONTINUITY SOURCE ON SEGMENT     6 - THE SEGMENT MUST BE LONGER "
            "THAN 2.718 TIMES ITS RADIUS");
  EXPECT_EQ(r.report.find("CURRENTS AND LOCATION"), std::string::npos);
}

TEST(SlopeSourceLimit, SegmentJustLongerThanETimesItsRadiusRuns) {
  // length / radius = 0.025 / 0.009 = 2.78 > e: the source is accepted.
  const std::string deck = fat_wire_deck("0.009");
  const auto r = run_deck(deck, "slope_source_fat_ok");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.report.find("CURRENTS AND LOCATION"), std::string::npos);
  EXPECT_EQ(r.report.find("ERROR"), std::string::npos);
}

}  // namespace

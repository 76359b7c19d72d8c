// A slope-discontinuity source on a segment too fat for its thin-wire factor
// is refused with a message instead of an infinite or reversed current.
#include <string>

#include <gtest/gtest.h>

#include "support/deck_run.h"

namespace {

using orv::testing_support::lines_of;
using orv::testing_support::run_deck;

std::string last_line(const std::string& report) {
  const auto lines = lines_of(report);
  return lines.empty() ? std::string() : lines.back();
}

TEST(SlopeSourceLimit, SegmentNotLongerThanETimesItsRadiusIsRefused) {
  // 10 segments of 0.025 m on a wire of radius 0.01 m: length / radius = 2.5 < e.
  const std::string deck =
      "CM fat wire\nCE\nGW 1 10 0 0 -0.125 0 0 0.125 0.01\nGE 0\nFR 0 1 0 0 299.8\n"
      "EX 5 1 6 0 1\nXQ\nEN\n";
  const auto r = run_deck(deck, "slope_source_fat");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(last_line(r.report),
            " ERROR - SLOPE-DISCONTINUITY SOURCE ON SEGMENT     6 - THE SEGMENT MUST BE LONGER "
            "THAN 2.718 TIMES ITS RADIUS");
  EXPECT_EQ(r.report.find("CURRENTS AND LOCATION"), std::string::npos);
}

TEST(SlopeSourceLimit, SegmentJustLongerThanETimesItsRadiusRuns) {
  // length / radius = 0.025 / 0.009 = 2.78 > e: the source is accepted.
  const std::string deck =
      "CM fat wire\nCE\nGW 1 10 0 0 -0.125 0 0 0.125 0.009\nGE 0\nFR 0 1 0 0 299.8\n"
      "EX 5 1 6 0 1\nXQ\nEN\n";
  const auto r = run_deck(deck, "slope_source_fat_ok");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.report.find("CURRENTS AND LOCATION"), std::string::npos);
  EXPECT_EQ(r.report.find("ERROR"), std::string::npos);
}

}  // namespace

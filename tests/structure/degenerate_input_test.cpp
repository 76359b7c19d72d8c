// Whole process: geometry whose printed summary values have a removable
// singularity shows the limit, never NaN.
#include <gtest/gtest.h>

#include <string>

#include "support/deck_run.h"

namespace {

using namespace orv::test;

// A spiral from radius 0.1 at z = 0 to radius 0 at z = 0.8 lies on a cone
// whose half-angle, narrowing, is atan(-0.1/0.8) = -0.124355 radians.
TEST(Spiral, ClosingOnTheAxisPrintsTheConeAngle) {
  const DeckRun r = run_fixture("structure/decks/spiral_to_axis.deck");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.report.find("\n     THE CONE ANGLE OF THE SPIRAL IS   -0.1244\n"), std::string::npos)
      << r.report;
  EXPECT_EQ(r.report.find("NaN"), std::string::npos);
  EXPECT_NE(r.report.find("RUN TIME ="), std::string::npos);
}

}  // namespace

// The convergence test shared by the adaptive integrations: which of the
// parts and the floor sets the denominator, and the acceptance of estimates
// too small to compare.
#include "common/convergence.h"

#include <gtest/gtest.h>

namespace {

struct TestCase {
  double p1r, p2r, p1i, p2i, dmin, dr, di;
};

TEST(ConvergenceTest, DenominatorRules) {
  const TestCase cases[] = {
      {1.1, 1.0, 0.0, 0.5, 0.0, 0.1, 0.5},          // den = |p2r|
      {1.0, 0.5, 2.2, 2.0, 0.0, 0.25, 0.1},         // den = |p2i|
      {1.0, 0.5, 2.2, 2.0, 10.0, 0.05, 0.02},       // den = dmin
      {1e-38, 0.0, 1e-38, 1e-39, 0.0, 0.0, 0.0},    // den below 1e-37: accept
      {5.0, -4.0, 0.0, 0.0, 0.0, 2.25, 0.0},        // magnitudes, not values
  };
  for (const auto& c : cases) {
    double dr = -1, di = -1;
    orv::test(c.p1r, c.p2r, dr, c.p1i, c.p2i, di, c.dmin);
    EXPECT_NEAR(dr, c.dr, 1e-14) << c.p1r << " " << c.p2r;  // a few ulps of the quotient
    EXPECT_NEAR(di, c.di, 1e-14) << c.p1i << " " << c.p2i;
  }
}

}  // namespace

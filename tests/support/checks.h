// Numeric checks shared by the tests.
#pragma once
#include <cmath>
#include <complex>

#include <gtest/gtest.h>

namespace orv::test {

// |got - want| / |want| < tol, with both values, the difference and the
// tolerance in the failure message. A zero (or non-finite) reference fails
// the check: a relative difference means nothing there. Use it as
// EXPECT_TRUE(rel(got, want, tol)) << context.
template <class Got, class Want>
::testing::AssertionResult rel(const Got& got, const Want& want, double tol) {
  const double ref = std::abs(want);
  if (!(ref > 0.0) || !std::isfinite(ref))
    return ::testing::AssertionFailure()
           << "relative check against the reference " << want << " (got " << got
           << ", tolerance " << tol << "): the reference must be nonzero and finite";
  const double d = std::abs(got - want) / ref;
  if (d < tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want
                                       << ": relative difference " << d << " is not below " << tol;
}

}  // namespace orv::test

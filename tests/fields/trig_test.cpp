// The far-field sums' sine-cosine pair against the library.
#include "fields/trig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

TEST(Trig, AgreesWithTheLibrary) {
  // Both sides are correctly rounded to within an ulp or two; with values
  // of at most 1 that is 3e-16 absolute. Arguments cover the quadrant
  // boundaries, tiny values, negatives and the phases of structures up to
  // thousands of wavelengths; beyond 1e5 the library itself answers.
  const double pi = 3.141592653589793;
  double worst = 0.0;
  auto check = [&](double x) {
    double s, c;
    sincos_fast(x, s, c);
    worst = std::max(worst, std::max(std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x))));
  };
  for (int k = -200000; k <= 200000; ++k) check(k * 0.0137);       // |x| <= 2740
  for (int k = -40; k <= 40; ++k) {
    for (double d : {-1e-12, 0.0, 1e-12}) check(k * pi / 4 + d);   // quadrant edges
  }
  for (double x : {0.0, -0.0, 1e-300, 1e-8, -3e-5, 99999.9, 1e6, -3e7}) check(x);
  EXPECT_LE(worst, 3e-16);
  double s, c;
  sincos_fast(-0.0, s, c);
  EXPECT_EQ(c, 1.0);  // exact: cos 0
}

}  // namespace
}  // namespace orv

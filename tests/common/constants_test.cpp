// The system's constants: each lies where its comment says from the exact
// value (so none is "corrected" unnoticed), 2 pi is twice pi to the bit, and
// the physical ones are single-precision values.
#include <gtest/gtest.h>

#include <cmath>

#include "common/constants.h"

namespace orv {
namespace {

TEST(Constants, LieTheirStatedDistanceFromTheExactValue) {
  // Exact values from mpmath at 30 digits: pi, 2 pi, pi/180, 180/pi,
  // 4 pi 29.9792458 (the impedance of free space with mu0 = 4 pi 1e-7) and
  // the speed of light in m/us.
  struct Row {
    const char* name;
    double value, exact, offset;  // offset: value - exact, two digits
  };
  const Row rows[] = {
      {"pi", pi, 3.14159265358979323846, 4.1e-10},
      {"tp", tp, 6.28318530717958647693, 8.2e-10},
      {"ta", ta, 0.0174532925199432957692, 5.7e-14},
      {"td", td, 57.2957795130823208768, -3.1e-9},
      {"eta0", eta0, 376.730313461770638420, -8.0e-7 * 376.730313461770638420},
      {"cvel", cvel, 299.792458, 2.5e-5 * 299.792458},
  };
  for (const Row& r : rows) {
    // The offsets are stated to two digits: 5 per cent of the offset. The
    // rounding of the exact value to a double is far below that.
    EXPECT_NEAR(r.value - r.exact, r.offset, 0.05 * std::abs(r.offset)) << r.name;
  }
}

TEST(Constants, TwoPiIsTwicePiAndThePhysicalOnesAreFloats) {
  // Exactness is the point: the routines that once typed 6.283185308 and
  // those that double pi must see the same bits.
  EXPECT_EQ(tp, 2.0 * pi);
  EXPECT_EQ(tp, pi + pi);
  EXPECT_EQ(pi / 2, 1.570796327);
  // The floats widened, from python3: struct.unpack('f', struct.pack('f',
  // 376.73)) and so on. A double literal 376.73 in their place would fail.
  EXPECT_EQ(cvel, 299.79998779296875);
  EXPECT_EQ(eta0, 376.7300109863281);
  EXPECT_EQ(c5996, 59.959999084472656);
  EXPECT_EQ(dbfloor, -999.989990234375);
}

}  // namespace
}  // namespace orv

// Decibels with their floor, the guarded arctangent, phases, and segment
// numbers from tags with their three stops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/blocks.h"
#include "common/numeric.h"
#include "common/report.h"

namespace orv {
namespace {

const double kPi = std::acos(-1.0);

TEST(Numeric, DecibelsAndTheirFloor) {
  // The floor is the single-precision -999.99 widened: exactness is the point.
  const double floor = -999.989990234375;
  EXPECT_EQ(db10(9.9e-21), floor);
  EXPECT_EQ(db20(0.0), floor);
  EXPECT_EQ(db20(-1.0), floor);
  EXPECT_EQ(db10(-0.0), floor);
  // log10 is accurate to an ulp or two: 1e-12 absolute on values near 200.
  EXPECT_NEAR(db10(1e-20), -200.0, 1e-12);
  EXPECT_NEAR(db20(10.0), 20.0, 1e-12);
  EXPECT_NEAR(db10(2.0), 3.0102999566398120, 1e-12);
  EXPECT_NEAR(db20(2.0), 6.0205999132796240, 1e-12);
}

TEST(Numeric, ArctangentIsDefinedAtTheOrigin) {
  EXPECT_EQ(atgn2(0.0, 0.0), 0.0);
  // A plain atan2 gives pi and -pi for these signed zeros.
  EXPECT_EQ(atgn2(0.0, -0.0), 0.0);
  EXPECT_EQ(atgn2(-0.0, -0.0), 0.0);
  EXPECT_EQ(atgn2(-0.0, 0.0), 0.0);
  // atan2 is correctly rounded to within an ulp: 1e-15.
  EXPECT_NEAR(atgn2(0.0, -1.0), kPi, 1e-15);
  EXPECT_NEAR(atgn2(1.0, 1.0), kPi / 4, 1e-15);
  EXPECT_NEAR(atgn2(-1.0, 0.0), -kPi / 2, 1e-15);
}

TEST(Numeric, PhaseInDegrees) {
  // 57.29577951 differs from 180/pi by 1.3e-9 relative: 1e-6 degrees.
  EXPECT_NEAR(cang(cplx(0.0, 1.0)), 90.0, 1e-6);
  EXPECT_NEAR(cang(cplx(-1.0, 0.0)), 180.0, 1e-6);
  EXPECT_NEAR(cang(cplx(1.0, -1.0)), -45.0, 1e-6);
  EXPECT_EQ(cang(cplx(0.0, 0.0)), 0.0);
}

class Isegno : public testing::Test {
 protected:
  void SetUp() override {
    saved_nseg_ = data.nseg;
    // Tags of segments 1..6 in order: 3 1 3 3 2 3.
    const int tags[] = {3, 1, 3, 3, 2, 3};
    data.nseg = 6;
    for (int i = 1; i <= 6; ++i) data.itag[i] = tags[i - 1];
    stops_throw_for_tests(true);
  }
  void TearDown() override {
    stops_throw_for_tests(false);
    data.nseg = saved_nseg_;
  }
  // The report text a stopping call leaves, or "" when it returns.
  static std::string stop_text(int jtag, int ipos) {
    report_capture_begin();
    try {
      isegno(jtag, ipos);
    } catch (const RunStopped& s) {
      EXPECT_EQ(s.status, 0);
      return report_capture_text();
    }
    return "";
  }
  int saved_nseg_ = 0;
};

TEST_F(Isegno, FindsTheSegmentByTagAndPosition) {
  EXPECT_EQ(isegno(3, 1), 1);
  EXPECT_EQ(isegno(3, 2), 3);
  EXPECT_EQ(isegno(3, 4), 6);
  EXPECT_EQ(isegno(2, 1), 5);
  EXPECT_EQ(isegno(0, 4), 4);
  EXPECT_EQ(isegno(0, 6), 6);
}

TEST_F(Isegno, StopsWithItsMessages) {
  const std::string zero =
      "    CHECK DATA, PARAMETER SPECIFYING SEGMENT POSITION IN A GROUP OF EQUAL TAGS MUST NOT "
      "BE ZERO\n";
  EXPECT_EQ(stop_text(3, 0), zero);
  EXPECT_EQ(stop_text(0, 0), zero);
  EXPECT_EQ(stop_text(9, -1), zero);
  EXPECT_EQ(stop_text(9, 1), "\n\n\n          NO SEGMENT HAS AN ITAG OF     9\n");
  EXPECT_EQ(stop_text(3, 5), "\n\n\n          NO SEGMENT HAS AN ITAG OF     3\n");
}

// An absolute segment number beyond the structure would index past the
// segment arrays in every caller: it stops the run naming the number.
TEST_F(Isegno, AbsoluteNumberOutsideTheSegmentsStops) {
  const std::string msg =
      "\n\n\n          CHECK DATA, SEGMENT NUMBER     7 IS NOT A SEGMENT OF THE STRUCTURE\n";
  EXPECT_EQ(stop_text(0, 7), msg);
  data.npat = 2;  // patches are not segments
  EXPECT_EQ(stop_text(0, 7), msg);
  data.npat = 0;
  data.nseg = 0;
  EXPECT_EQ(stop_text(0, 1),
            "\n\n\n          CHECK DATA, SEGMENT NUMBER     1 IS NOT A SEGMENT OF THE STRUCTURE\n");
}

}  // namespace
}  // namespace orv

// End conditions of the extended thin-wire kernel that the wire-wire fill
// gives a source segment: 0 for a smooth continuation by exactly one
// in-line neighbour of the same radius (or a vertical segment on the
// ground plane), 1 for a free end, 2 for anything else. The thresholds are
// worked out at their edges: |cos| >= 0.999999, |a_m/a - 1| <= 1e-6 and a
// horizontal part dx^2 + dy^2 <= 1e-8 on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "matrix/basis.h"
#include "matrix/fill.h"
#include "matrix/fill_fixture.h"
#include "structure/connections.h"

namespace orv {
namespace {

using namespace orv::test;

constexpr double kRad = 0.001;

// Segment s: centre (x, 0, 0.5), direction (dx, 0, dz), length 0.05.
void put_segment(int s, double x, double dx, double dz, double rad) {
  data.segx[s] = x;
  data.segy[s] = 0.0;
  data.segz[s] = 0.5;
  data.segdx[s] = dx;
  data.segdy[s] = 0.0;
  angl.segdz[s] = dz;
  data.seglen[s] = 0.05;
  data.segrad[s] = rad;
  set_end(s, 1, EndKind::free, 0);
  set_end(s, 2, EndKind::free, 0);
}

enum class Shape {
  free_ends,        // segment 1 alone
  line_opposite,    // end 2 of 1 on end 1 of 2, both along +z
  line_same_kind,   // end 2 of 1 on end 2 of 2, 2 along -z
  tilted,           // as line_opposite, 2 tilted to cos = param
  radius,           // as line_opposite, radius of 2 = kRad (1 + param)
  three_way,        // end 2 of 1 with end 1 of 2 and end 1 of 3
  ground_end1,      // end 1 of 1 on the ground, horizontal part dx = param
  patch_end2,       // end 2 of 1 on patch 1
};

struct EndCase {
  const char* name;
  Shape shape;
  double param;
  int kend1, kend2;
};

void build(const EndCase& c) {
  reset_structure();
  data.nseg = 1;
  double dx1 = 0.0, dz1 = 1.0;
  if (c.shape == Shape::ground_end1) {
    dx1 = c.param;
    dz1 = std::sqrt(1.0 - dx1 * dx1);
  }
  put_segment(1, 0.0, dx1, dz1, kRad);
  switch (c.shape) {
    case Shape::free_ends:
      break;
    case Shape::line_opposite:
    case Shape::tilted:
    case Shape::radius: {
      data.nseg = 2;
      double dx = 0.0, dz = 1.0, rad = kRad;
      if (c.shape == Shape::tilted) {
        dz = c.param;
        dx = std::sqrt(1.0 - dz * dz);
      }
      if (c.shape == Shape::radius) rad = kRad * (1.0 + c.param);
      put_segment(2, 0.3, dx, dz, rad);
      set_end(1, 2, EndKind::segment, 2);
      set_end(2, 1, EndKind::segment, 1);
      break;
    }
    case Shape::line_same_kind:
      data.nseg = 2;
      put_segment(2, 0.3, 0.0, -1.0, kRad);
      set_end(1, 2, EndKind::segment, -2);
      set_end(2, 2, EndKind::segment, -1);
      break;
    case Shape::three_way:
      // Ring: end 2 of 1 -> end 1 of 2 -> end 1 of 3 -> end 2 of 1.
      data.nseg = 3;
      put_segment(2, 0.3, 0.0, 1.0, kRad);
      put_segment(3, -0.3, 0.6, 0.8, kRad);
      set_end(1, 2, EndKind::segment, 2);
      set_end(2, 1, EndKind::segment, -3);
      set_end(3, 1, EndKind::segment, 1);
      break;
    case Shape::ground_end1:
      set_end(1, 1, EndKind::ground, 0);
      break;
    case Shape::patch_end2: {
      const double pc[3] = {0.0, 0.0, 0.6}, t1[3] = {1, 0, 0}, t2[3] = {0, 1, 0};
      add_patch(pc, t1, t2, 0.01);
      set_end(1, 2, EndKind::patch, 1);
      break;
    }
  }
  data.nsegc = data.nseg;
  data.npatc = data.npat;
}

class ExtendedKernelEnds : public ::testing::TestWithParam<EndCase> {};

// cmww sets the conditions of its source in dataj before the field calls;
// exact integers, so exact comparison.
TEST_P(ExtendedKernelEnds, FillSetsTheSourceConditions) {
  const EndCase& c = GetParam();
  build(c);
  trio(1);  // segment numbers are the equation numbers here (no patches in cells)
  const int neq = data.nseg + 2 * data.npat;
  std::vector<cplx> cm(std::size_t(neq) * neq + 1);
  dataj.rkh = 1.0e6;
  dataj.iexk = 1;
  cmww(1, 1, 1, cm.data(), neq, cm.data(), neq, 1);
  EXPECT_EQ(dataj.kend1_tan2yj.as_int(), c.kend1);
  EXPECT_EQ(dataj.kend2_tan2zj.as_int(), c.kend2);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ExtendedKernelEnds,
    ::testing::Values(
        EndCase{"BothFree", Shape::free_ends, 0.0, 1, 1},
        EndCase{"InLineOppositeKind", Shape::line_opposite, 0.0, 1, 0},
        EndCase{"InLineSameKindReversed", Shape::line_same_kind, 0.0, 1, 0},
        // 0.999999 itself is in line (the test is >=); a hair below is a bend.
        EndCase{"CosineAtThreshold", Shape::tilted, 0.999999, 1, 0},
        EndCase{"CosineBelowThreshold", Shape::tilted, 0.9999985, 1, 2},
        EndCase{"RadiusWithinTolerance", Shape::radius, 0.9e-6, 1, 0},
        EndCase{"RadiusBeyondTolerance", Shape::radius, 1.1e-6, 1, 2},
        EndCase{"ThreeWayJunction", Shape::three_way, 0.0, 1, 2},
        EndCase{"VerticalOnGround", Shape::ground_end1, 0.0, 0, 1},
        // dx^2 = 0.49e-8 and 1.44e-8 on either side of 1e-8.
        EndCase{"NearlyVerticalOnGround", Shape::ground_end1, 0.7e-4, 0, 1},
        EndCase{"SlantedOnGround", Shape::ground_end1, 1.2e-4, 2, 1},
        EndCase{"OnAPatch", Shape::patch_end2, 0.0, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orv

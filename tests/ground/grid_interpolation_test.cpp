// Interpolation in the Sommerfeld grids: a global bicubic in R and the
// angle is reproduced everywhere, in any order of the points and across the
// grid boundaries; on grids of random values (where every block gives a
// different answer) the cached block decides the result exactly as the
// call history says, and a point below the ground uses its own block.
#include "ground/grid_interpolation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "common/blocks.h"

namespace orv {
namespace {

cplx& cell(int g, int ir, int it, int ic) {
  switch (g) {
    case 1: return ggrid.grd1[ic - 1][it - 1][ir - 1];
    case 2: return ggrid.grd2[ic - 1][it - 1][ir - 1];
    default: return ggrid.grd3[ic - 1][it - 1][ir - 1];
  }
}
double r_at(int g, int ir) { return ggrid.r1g[g] + ggrid.drg[g] * (ir - 1); }
double th_at(int g, int it) { return ggrid.th1g[g] + ggrid.dthg[g] * (it - 1); }

template <class F>
void fill_grids(F f) {
  for (int g = 1; g <= 3; ++g)
    for (int ir = 1; ir <= ggrid.nrg[g]; ++ir)
      for (int it = 1; it <= ggrid.nthg[g]; ++it)
        for (int ic = 1; ic <= 4; ++ic) cell(g, ir, it, ic) = f(g, ir, it, ic);
  reset_interpolation_cache();
}

struct Four {
  cplx v[4];
};
Four interp(double r, double th) {
  Four f;
  intrp(r, th, f.v[0], f.v[1], f.v[2], f.v[3]);
  return f;
}

// ---- A global bicubic -------------------------------------------------------

// P_c(R, th) = sum over m, n = 0..3 of a[c][m][n] R^m th^n, distinct complex
// coefficients per component (fixed seed).
struct Bicubic {
  cplx a[4][4][4];
  explicit Bicubic(unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (auto& c : a)
      for (auto& m : c)
        for (cplx& x : m) x = cplx(u(gen), u(gen));
  }
  cplx operator()(int c, double r, double th) const {
    cplx s = 0.0;
    double rm = 1.0;
    for (int m = 0; m < 4; ++m, rm *= r) {
      double tn = 1.0;
      for (int n = 0; n < 4; ++n, tn *= th) s += a[c][m][n] * (rm * tn);
    }
    return s;
  }
};

// Tolerance: the interpolation uses 0.1666666667 for 1/6 (relative error
// 2e-10), which enters the block coefficients through sums of a few grid
// values and is carried to local coordinates up to 3 (extrapolation to
// R = 1.1): well below 1e-8 of the largest value on the grids (about 40).
TEST(Intrp, GlobalBicubicReproducedInAnyOrderAndAcrossBoundaries) {
  const Bicubic p(12345);
  fill_grids([&](int g, int ir, int it, int ic) { return p(ic - 1, r_at(g, ir), th_at(g, it)); });
  double scale = 0.0;
  for (int ic = 0; ic < 4; ++ic) scale = std::max(scale, std::abs(p(ic, 1.0, 1.5707963)));
  const double tol = 1e-8 * scale;

  std::vector<std::pair<double, double>> pts;
  std::mt19937 gen(777);
  std::uniform_real_distribution<double> ur(0.0, 1.1), ut(0.0, 1.5707963);
  for (int k = 0; k < 1500; ++k) pts.emplace_back(ur(gen), ut(gen));
  // The boundaries themselves: R = r1g(2) (grid 1 or the cached grid-2
  // block), the elevation th1g(3) between grids 2 and 3, R = 0, 90 degrees.
  for (double th : {0.0, 0.1, ggrid.th1g[3], 0.9, 1.5707963})
    for (double r : {0.0, 0.199, ggrid.r1g[2], 0.201, 0.6, 1.0}) pts.emplace_back(r, th);
  for (double r : {0.3, 0.77}) {
    pts.emplace_back(r, std::nextafter(ggrid.th1g[3], 1.0));
    pts.emplace_back(r, std::nextafter(ggrid.th1g[3], 0.0));
  }
  std::shuffle(pts.begin(), pts.end(), gen);
  for (int pass = 0; pass < 2; ++pass) {  // the second pass in reverse order
    for (const auto& [r, th] : pts) {
      const Four f = interp(r, th);
      for (int ic = 0; ic < 4; ++ic)
        ASSERT_LE(std::abs(f.v[ic] - p(ic, r, th)), tol)
            << "R " << r << " theta " << th << " component " << ic + 1;
    }
    std::reverse(pts.begin(), pts.end());
  }
}

// ---- Which block: grids of random values --------------------------------------

// Cubic Lagrange weights at local coordinate t for the nodes -1, 0, 1, 2.
void weights(double t, double w[4]) {
  w[0] = -t * (t - 1) * (t - 2) / 6.0;
  w[1] = (t + 1) * (t - 1) * (t - 2) / 2.0;
  w[2] = -(t + 1) * t * (t - 2) / 2.0;
  w[3] = (t + 1) * t * (t - 1) / 6.0;
}

// Interpolation of component ic at (r, th) over the block of grid g whose
// first R index is i0 and first angle index j0, written independently.
cplx block_value(int g, int i0, int j0, int ic, double r, double th) {
  double wr[4], wt[4];
  weights((r - r_at(g, i0 + 1)) / ggrid.drg[g], wr);
  weights((th - th_at(g, j0 + 1)) / ggrid.dthg[g], wt);
  cplx s = 0.0;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) s += wr[a] * wt[b] * cell(g, i0 + a, j0 + b, ic);
  return s;
}

void fill_random(unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  fill_grids([&](int, int, int, int) { return cplx(u(gen), u(gen)); });
}

struct Step {
  double r, th;
  int grid, i0, j0;  // the block the point must be evaluated in
};

// Values are of order 1 and the blocks differ by order 1; the agreement
// with the independent form is limited by 0.1666666667 (2e-10 relative)
// and rounding: 1e-8.
constexpr double kTol = 1e-8;

void expect_block(const Step& s, const Four& f, const char* what) {
  for (int ic = 1; ic <= 4; ++ic)
    EXPECT_LE(std::abs(f.v[ic - 1] - block_value(s.grid, s.i0, s.j0, ic, s.r, s.th)), kTol)
        << what << ": R " << s.r << " theta " << s.th << " component " << ic
        << ", expected grid " << s.grid << " block from R index " << s.i0
        << " and angle index " << s.j0;
}

struct History {
  const char* what;
  std::vector<Step> steps;  // evaluated in this order after the cache is emptied
};

TEST(Intrp, CacheHistoryDecidesTheBlock) {
  const double r12 = ggrid.r1g[2];  // 0.2, where grid 1 ends and grids 2, 3 begin
  const double th23 = ggrid.th1g[3];
  const History cases[] = {
      {"R = r1g(2) after nothing: grid 1, R indices 8 to 11",
       {{r12, 0.5, 1, 8, 1}}},
      {"R = r1g(2) after a grid-2 point near it: the cached grid-2 block",
       {{0.21, 0.1, 2, 1, 1}, {r12, 0.1, 2, 1, 1}}},
      {"theta = th1g(3) above R = 0.2: grid 2, its last angle block",
       {{0.53, th23, 2, 7, 2}}},
      {"just above th1g(3): grid 3",
       {{0.53, std::nextafter(th23, 1.0), 3, 4, 1}}},
      {"R from 0.18 to 0.2 then 0.14 to 0.18: the clamped block is not reused",
       {{0.19, 0.7, 1, 8, 4}, {0.15, 0.7, 1, 7, 4}}},
      {"within one block the cached coefficients serve the next point",
       {{0.07, 0.4, 1, 4, 1}, {0.11, 0.45, 1, 4, 1}}},
      {"grid 3 clamped at its upper angle edge: reused from the edge cell on, not below it",
       {{0.45, 1.5, 3, 1, 5}, {0.45, 1.45, 3, 1, 5}, {0.45, 1.3, 3, 1, 4}}},
  };
  fill_random(99);
  for (const History& h : cases) {
    reset_interpolation_cache();
    for (const Step& s : h.steps) expect_block(s, interp(s.r, s.th), h.what);
  }
  // The history matters: R = r1g(2) evaluated in grid 1 and in the grid-2
  // block differ by far more than the tolerance.
  EXPECT_GT(std::abs(block_value(1, 8, 1, 1, r12, 0.1) - block_value(2, 1, 1, 1, r12, 0.1)),
            100 * kTol);
}

// A point below the ground (negative elevation, a near-field point under
// the surface) in the grid of the previous point is evaluated in its own
// block, the same one it gets after an emptied cache, whatever came before.
TEST(Intrp, NegativeElevationUsesItsOwnBlock) {
  fill_random(5);
  const Step below[] = {{0.15, -0.05, 1, 7, 1}, {0.87, -0.02, 2, 13, 1}};
  const Step before[] = {{0.05, 1.2, 1, 1, 7}, {0.52, 0.1, 2, 7, 1}};
  for (int k = 0; k < 2; ++k) {
    reset_interpolation_cache();
    const Four fresh = interp(below[k].r, below[k].th);
    expect_block(below[k], fresh, "after an emptied cache");
    reset_interpolation_cache();
    expect_block(before[k], interp(before[k].r, before[k].th), "previous point");
    const Four after = interp(below[k].r, below[k].th);
    for (int ic = 0; ic < 4; ++ic) EXPECT_EQ(after.v[ic], fresh.v[ic]) << "case " << k;
  }
}

// A point far beyond the last R of a grid (a source or observation
// point whole wavelengths past the grid, as on a structure scaled to a huge
// size) extrapolates the grid's last R block; its cell index lies far past
// the range of an int and must not wrap to the first block.
// Tolerance: at R = 1e9 the value is about (R / drg)^3 ~ 1e31 times order-1
// coefficients; the two forms agree to the 2e-10 of 0.1666666667 and
// rounding: 1e-8 of the value.
TEST(Intrp, FarBeyondTheGridExtrapolatesItsLastBlock) {
  fill_random(7);
  for (double r : {1.0e9, 1.0e15}) {
    reset_interpolation_cache();
    const Four f = interp(r, 0.1);
    for (int ic = 1; ic <= 4; ++ic) {
      const cplx want = block_value(2, ggrid.nrg[2] - 3, 1, ic, r, 0.1);
      EXPECT_LE(std::abs(f.v[ic - 1] - want), 1e-8 * std::abs(want)) << "R " << r << " component " << ic;
    }
  }
}

// Replacing the grid values and emptying the cache: the next value comes
// from the new grids even at the point the old block served.
TEST(Intrp, EmptiedCacheFollowsNewGrids) {
  fill_random(1);
  const Step s{0.07, 0.4, 1, 4, 1};
  interp(s.r, s.th);
  fill_random(2);  // replaces the values and empties the cache
  expect_block(s, interp(s.r, s.th), "new grids");
}

}  // namespace
}  // namespace orv

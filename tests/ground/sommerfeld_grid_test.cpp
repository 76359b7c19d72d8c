// pildu: the closed-form row R = 0 against the integrated rows next to it,
// the separately computed points at R = 0.2 that grid 1 shares with grids 2
// and 3, the layout and scaling of the stored values, the recorded
// dielectric constant, a lossless ground, the free-space limit, and a
// quiet run of the integrators over the usual grounds.
#include "ground/sommerfeld_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/blocks.h"
#include "ground/sommerfeld_integrals.h"

namespace orv {
namespace {

struct Ground {
  const char* name;
  double epr, sig;  // at 10 MHz
};
const Ground dry{"dry", 4.0, 0.001}, wet{"wet", 10.0, 0.01}, sea{"sea", 80.0, 5.0},
    lossless{"lossless", 4.0, 0.0};

double largest_in_column(int ir, int ith) {
  double m = 0.0;
  for (int k = 1; k <= 4; ++k) m = std::fmax(m, std::abs(grd1(ir, ith, k)));
  return m;
}

// The row R = 0 against the cubic through the rows R = 0.02 .. 0.08 taken
// to R = 0 (weights 4, -6, 4, -1), per column and component, within 10 per
// cent of the column's largest R = 0 value: the rows are smooth on this
// scale for these grounds (the cubic lands within 5 per cent), while a wrong
// sign, conjugate or phase of the closed form is off by far more.
TEST(Pildu, ClosedFormRowMeetsTheIntegratedRows) {
  for (const Ground& g : {dry, wet, lossless}) {
    pildu(10.0, g.epr, g.sig);
    for (int ith = 1; ith <= ggrid.nthg[1]; ++ith) {
      const double scale = largest_in_column(1, ith);
      ASSERT_GT(scale, 0.0);
      for (int k = 1; k <= 4; ++k) {
        const cplx ex = 4.0 * grd1(2, ith, k) - 6.0 * grd1(3, ith, k) + 4.0 * grd1(4, ith, k) -
                        grd1(5, ith, k);
        EXPECT_LE(std::abs(ex - grd1(1, ith, k)), 0.1 * scale)
            << g.name << " column " << ith << " component " << k << ": " << grd1(1, ith, k)
            << " against the extrapolated " << ex;
      }
    }
  }
}

// The row R = 0 depends on epsilon alone: EZV the same in every column,
// ERV 0 and EPH = -ERH at 90 degrees, and ERV = EZV at 0 degrees (where
// the closed form's angle factor is exactly 1).
TEST(Pildu, ClosedFormRowIdentities) {
  pildu(10.0, wet.epr, wet.sig);
  const int n = ggrid.nthg[1];
  for (int ith = 2; ith <= n; ++ith) EXPECT_EQ(grd1(1, ith, 2), grd1(1, 1, 2));
  EXPECT_EQ(grd1(1, n, 1), cplx(0.0));
  EXPECT_EQ(grd1(1, n, 4), -grd1(1, n, 3));
  EXPECT_EQ(grd1(1, 1, 1), grd1(1, 1, 2));
}

// Grid 1's last row (R = 0.2) and the first rows of grids 2 and 3 are
// integrated separately at the same points (the angles 0, 10, 20 degrees of
// grid 1 are columns 1, 3, 5 of grid 2; 20 .. 90 degrees are columns 1 .. 8
// of grid 3). R and the angles are reached by different sums of float steps,
// so the points differ by a few 1e-9; the values agree to the integration's
// 1e-3 of the point's largest component.
TEST(Pildu, SharedPointsAtRPointTwoAgree) {
  for (const Ground& g : {dry, sea, lossless}) {
    pildu(10.0, g.epr, g.sig);
    const double scale_row = [] {
      double m = 0.0;
      for (int ith = 1; ith <= 10; ++ith) m = std::fmax(m, largest_in_column(11, ith));
      return m;
    }();
    for (int ith = 1; ith <= 3; ++ith)
      for (int k = 1; k <= 4; ++k)
        EXPECT_LE(std::abs(grd1(11, ith, k) - grd2(1, 2 * ith - 1, k)),
                  1e-3 * largest_in_column(11, ith) + 1e-6 * scale_row)
            << g.name << " grid 2, " << 10 * (ith - 1) << " degrees, component " << k;
    for (int ith = 3; ith <= 10; ++ith)
      for (int k = 1; k <= 4; ++k)
        EXPECT_LE(std::abs(grd1(11, ith, k) - grd3(1, ith - 2, k)),
                  1e-3 * largest_in_column(11, ith) + 1e-6 * scale_row)
            << g.name << " grid 3, " << 10 * (ith - 1) << " degrees, component " << k;
  }
}

// Layout and scaling: grid k's value (ir, ith, comp) is evlua's component
// comp at R = r1g + (ir - 1) drg, theta = th1g + (ith - 1) dthg, times
// -j 4.77147 R exp(j k0 R); checked at one inner point of each grid with
// the point rebuilt independently. 1e-6 relative: the same integration at a
// point moved only by the rounding of the summed float steps (some 1e-9),
// which may shift a Romberg step decision but not the result beyond that.
TEST(Pildu, StoredValuesAreScaledComponentsAtTheirPoints) {
  pildu(10.0, dry.epr, dry.sig);
  struct At {
    int grid, ir, ith;
    double r, theta_deg;
  };
  const At pts[] = {{1, 4, 3, 0.06, 20.0}, {2, 5, 2, 0.4, 5.0}, {3, 3, 4, 0.4, 50.0}};
  for (const At& p : pts) {
    const double th = p.theta_deg * M_PI / 180.0;
    evlcom.rhopt = p.r * std::cos(th);
    evlcom.zsum = p.r * std::sin(th);
    cplx e[4];
    evlua(e[0], e[1], e[2], e[3]);
    const double k0 = 6.2831854820251465;
    const cplx con = cplx(0.0, -double(4.77147f)) * p.r * std::exp(cplx(0.0, k0 * p.r));
    for (int k = 1; k <= 4; ++k) {
      const cplx v = p.grid == 1 ? grd1(p.ir, p.ith, k)
                                 : p.grid == 2 ? grd2(p.ir, p.ith, k) : grd3(p.ir, p.ith, k);
      const cplx want = e[k - 1] * con;
      ASSERT_GT(std::abs(want), 0.0);
      EXPECT_NEAR(std::abs(v - want) / std::abs(want), 0.0, 1e-6)
          << "grid " << p.grid << " (" << p.ir << ", " << p.ith << ") component " << k;
    }
  }
}

// grdeps = epr - j 59.96 wlam sig with the float constants; a conductivity
// of 0 leaves a negative zero imaginary part and a real kg^2; the grid
// parameters are never changed.
TEST(Pildu, RecordsTheDielectricConstantAndKeepsTheGridParameters) {
  Ggrid before;
  std::memcpy(&before, &ggrid, sizeof before);
  pildu(7.0, 15.0, 0.02);
  const double wlam = double(299.8f) / 7.0;
  EXPECT_EQ(ggrid.grdeps, cplx(15.0, -(wlam * 0.02 * double(59.96f))));
  EXPECT_EQ(std::memcmp(before.drg, ggrid.drg, sizeof before.drg), 0);
  EXPECT_EQ(std::memcmp(before.dthg, ggrid.dthg, sizeof before.dthg), 0);
  EXPECT_EQ(std::memcmp(before.r1g, ggrid.r1g, sizeof before.r1g), 0);
  EXPECT_EQ(std::memcmp(before.th1g, ggrid.th1g, sizeof before.th1g), 0);
  EXPECT_EQ(std::memcmp(before.nrg, ggrid.nrg, sizeof before.nrg), 0);
  EXPECT_EQ(std::memcmp(before.nthg, ggrid.nthg, sizeof before.nthg), 0);

  pildu(10.0, lossless.epr, 0.0);
  EXPECT_EQ(ggrid.grdeps.real(), 4.0);
  EXPECT_EQ(ggrid.grdeps.imag(), 0.0);
  EXPECT_TRUE(std::signbit(ggrid.grdeps.imag()));
  EXPECT_EQ(evlcom.kg2.imag(), 0.0);
  EXPECT_EQ(evlcom.kg, cplx(std::sqrt(4.0 * evlcom.k02), 0.0));
}

// Without a ground (epsilon = 1) the ground's part of the field vanishes:
// kg = k0 makes every integrand and the closed form exactly 0.
TEST(Pildu, FreeSpaceLimitIsZero) {
  pildu(10.0, 1.0, 0.0);
  double m = 0.0;
  for (int ir = 1; ir <= 11; ++ir)
    for (int ith = 1; ith <= 10; ++ith) m = std::fmax(m, largest_in_column(ir, ith));
  EXPECT_EQ(m, 0.0);
}

// Over the usual grounds every integration converges: nothing is written
// to standard output, and every value is finite.
TEST(Pildu, QuietAndFiniteOverUsualGrounds) {
  for (const Ground& g : {dry, wet, sea, lossless}) {
    ::testing::internal::CaptureStdout();
    pildu(10.0, g.epr, g.sig);
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << g.name;
    const cplx* all[3] = {&ggrid.grd1[0][0][0], &ggrid.grd2[0][0][0], &ggrid.grd3[0][0][0]};
    const int counts[3] = {440, 340, 288};
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < counts[k]; ++i)
        ASSERT_TRUE(std::isfinite(all[k][i].real()) && std::isfinite(all[k][i].imag()))
            << g.name << " grid " << k + 1 << " value " << i;
  }
}

}  // namespace
}  // namespace orv

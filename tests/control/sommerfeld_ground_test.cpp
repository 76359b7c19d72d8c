// The ground set-up of the computation sequence over the Sommerfeld ground,
// in process: the grids are made at every frequency for a conductivity
// given as a positive number and once for one given as a negative number
// (a later frequency then fails the grid check with its report lines and a
// stop), grids already made for the requested dielectric constant are kept
// (with the interpolation cache emptied as if they were new), and a dielectric constant of -1 without conductivity is refused.
#include <gtest/gtest.h>

#include <string>

#include "common/blocks.h"
#include "common/report.h"
#include "support/exit_guard.h"
#include "control/request.h"
#include "control/sequence.h"
#include "ground/grid_interpolation.h"

namespace orv {
namespace {

std::string sp(int n) { return std::string(n, ' '); }

class SommerfeldGround : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ExitGuard::install(); }
  void SetUp() override {
    report_capture_begin();
    stops_throw_for_tests(true);
    gnd.ignd = 2;
    gnd.igtyp = 2;
    gnd.nscrw = 0;
    req.llneg = 0;
    ggrid.grdeps = 0.0;
  }
  void TearDown() override {
    stops_throw_for_tests(false);
    report_capture_end();
  }
  // One frequency's ground set-up; returns the report text it wrote and
  // whether it stopped the run.
  std::string at(double fmhz, bool& stopped) {
    save.fmhz = fmhz;
    data.wlam = cvel / fmhz;
    stopped = false;
    try {
      ground_setup();
    } catch (const RunStopped& s) {
      stopped = true;
      EXPECT_EQ(s.status, 0);
    }
    return report_capture_text();
  }
};

const std::string heading = "\n\n\n" + sp(34) + "- - - ANTENNA ENVIRONMENT - - -\n\n";
const std::string sommerfeld = sp(40) + "FINITE GROUND.  SOMMERFELD SOLUTION\n";

TEST_F(SommerfeldGround, GridsMadeAtEveryFrequencyForAPositiveConductivity) {
  save.epr = 10.0;
  save.sig = 0.01;
  bool stopped;
  std::string r = at(10.0, stopped);
  ASSERT_FALSE(stopped) << r;
  // 10 - j 29.98 * 0.01 * 59.96 = 10 - 17.976j
  EXPECT_EQ(r, heading + sommerfeld + sp(40) + "RELATIVE DIELECTRIC CONST.= 10.000\n" + sp(40) +
                   "CONDUCTIVITY= 1.000E-02 MHOS/METER\n" + sp(40) +
                   "COMPLEX DIELECTRIC CONSTANT= 1.00000E+01-1.79760E+01\n");
  EXPECT_EQ(ggrid.grdeps, req.epsc);
  EXPECT_EQ(gnd.frefl, (req.epsc - 1.0) / (req.epsc + 1.0));
  EXPECT_EQ(req.llneg, 0);
  const cplx first = ggrid.grd1[0][0][5];

  r = at(20.0, stopped);
  ASSERT_FALSE(stopped) << r;
  EXPECT_EQ(ggrid.grdeps, cplx(10.0, -(cvel / 20.0) * 0.01 * double(59.96f)));
  EXPECT_NE(ggrid.grd1[0][0][5], first);  // grid 1, R = 0.1, ERV: made afresh
}

// Grids already made for the requested epsilon are kept: a second pass at
// the same frequency, and a lossless ground at another frequency.
TEST_F(SommerfeldGround, CurrentGridsAreKept) {
  const cplx sentinel(12345.0, -678.0);
  struct Step {
    double epr, sig, fmhz;
    bool remade;
  };
  const Step steps[] = {
      {10.0, 0.01, 10.0, true}, {10.0, 0.01, 10.0, false}, {10.0, 0.01, 12.0, true},
      {4.0, 0.0, 10.0, true},   {4.0, 0.0, 30.0, false},
  };
  for (const Step& s : steps) {
    save.epr = s.epr;
    save.sig = s.sig;
    ggrid.grd3[3][7][8] = sentinel;  // grid 3, R = 1, 90 degrees, EPH
    bool stopped;
    const std::string r = at(s.fmhz, stopped);
    ASSERT_FALSE(stopped) << r;
    EXPECT_EQ(ggrid.grdeps, req.epsc);
    EXPECT_EQ(ggrid.grd3[3][7][8] != sentinel, s.remade) << s.epr << " " << s.sig << " " << s.fmhz;
  }
}

// Keeping the grids must still leave the interpolation as if they had been
// made afresh: the cache of the last block is emptied. A point at R =
// r1g(2) after a point of grid 2 is evaluated in the cached grid-2 block;
// from an empty cache it is evaluated in grid 1, whose angle step differs,
// so the two values differ (the check that the history matters here).
TEST_F(SommerfeldGround, KeptGridsStillEmptyTheInterpolationCache) {
  save.epr = 4.0;
  save.sig = 0.0;  // lossless: the same epsilon at every frequency
  bool stopped;
  std::string r = at(10.0, stopped);
  ASSERT_FALSE(stopped) << r;
  const double rb = ggrid.r1g[2], th = 0.05, r2 = 0.21;  // th: between grid rows
  cplx fresh[4], stale[4], later[4], w[4];
  reset_interpolation_cache();
  intrp(rb, th, fresh[0], fresh[1], fresh[2], fresh[3]);
  intrp(r2, th, w[0], w[1], w[2], w[3]);  // grid 2
  intrp(rb, th, stale[0], stale[1], stale[2], stale[3]);
  ASSERT_NE(stale[0], fresh[0]);

  intrp(r2, th, w[0], w[1], w[2], w[3]);  // grid 2 again
  const cplx kept = ggrid.grd3[3][7][8];
  ggrid.grd3[3][7][8] = cplx(12345.0, -678.0);
  r = at(30.0, stopped);
  ASSERT_FALSE(stopped) << r;
  ASSERT_EQ(ggrid.grd3[3][7][8], cplx(12345.0, -678.0));  // grids kept
  ggrid.grd3[3][7][8] = kept;
  intrp(rb, th, later[0], later[1], later[2], later[3]);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(later[k], fresh[k]) << "component " << k;
}

TEST_F(SommerfeldGround, NegativeConductivityMakesTheGridsOnce) {
  save.epr = 4.0;
  save.sig = -2.0;  // Im epsilon = -2 at the first frequency
  bool stopped;
  std::string r = at(10.0, stopped);
  ASSERT_FALSE(stopped) << r;
  EXPECT_EQ(req.llneg, 2);
  EXPECT_EQ(ggrid.grdeps, req.epsc);
  EXPECT_NEAR(req.epsc.imag(), -2.0, 1e-15);

  // At 20 MHz the kept conductivity gives Im epsilon = -1; the grids are
  // not made again, so they no longer match.
  r = at(20.0, stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NEAR(ggrid.grdeps.imag(), -2.0, 1e-15);
  EXPECT_EQ(r, heading + "\n ERROR IN GROUND PARAMETERS -\n"
                         " COMPLEX DIELECTRIC CONSTANT FROM FILE IS 4.00000E+00-2.00000E+00\n" +
                   sp(32) + "REQUESTED 4.00000E+00-1.00000E+00\n");
}

TEST_F(SommerfeldGround, MinusOneWithoutConductivityIsRefused) {
  save.epr = -1.0;
  save.sig = 0.0;
  bool stopped;
  const std::string r = at(10.0, stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(r, heading + "\n" + sp(10) +
                   "ERROR - SOMMERFELD GROUND WITH RELATIVE DIELECTRIC CONSTANT -1 AND ZERO "
                   "CONDUCTIVITY\n");
  EXPECT_EQ(ggrid.grdeps, cplx(0.0));  // no grids were made
}

}  // namespace
}  // namespace orv

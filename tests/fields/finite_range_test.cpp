// Field at finite range over ground: which branch serves a point, the space
// wave against the far field, the ground-wave sum against the
// reflection-coefficient far field away from grazing, and the points that
// have no field.
#include "fields/finite_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "fields/far_field.h"
#include "support/structure_fixture.h"

namespace orv {
namespace {

const cplx kJ(0.0, 1.0);

struct Seg {
  double x, y, z, dx, dy, dz, len;
  cplx a, b, c;
};

// A short slanted dipole of three segments at 0.4 wavelength, with a
// current tapering to its ends.
void load_dipole() {
  test::clear_field_blocks();
  const std::vector<Seg> segs = {
      {0.0, 0.0, 0.33, 0.3, 0.2, 1.0, 0.07, {0.4, 0.1}, {0.0, 0.0}, {0.2, -0.05}},
      {0.0, 0.0, 0.40, 0.3, 0.2, 1.0, 0.07, {1.0, 0.2}, {0.0, 0.0}, {0.0, 0.0}},
      {0.0, 0.0, 0.47, 0.3, 0.2, 1.0, 0.07, {0.4, 0.1}, {0.0, 0.0}, {-0.2, 0.05}},
  };
  test::load_current_segments(segs, [](const Seg&) { return 1e-4; });
  // Centres along the dipole's own axis.
  const double n = std::sqrt(0.09 + 0.04 + 1.0);
  for (int i = 1; i <= 3; ++i) {
    const double t = (i - 2) * 0.07;
    data.segx[i] = 0.3 / n * t;
    data.segy[i] = 0.2 / n * t;
    data.segz[i] = 0.4 + 1.0 / n * t;
  }
}

struct Fields {
  cplx eth, eph, erd;
};
Fields at(double rho, double phi, double zh, cplx zsg, int kgnd) {
  Fields f;
  gfld(rho, phi, zh, f.eth, f.eph, f.erd, zsg, kgnd);
  return f;
}

// Free space, a ground of |zsg| above 0.5 and a point beyond 100000
// wavelengths take the space wave: the far field times exp(-jkR)/R, bit
// for bit, and no radial component. A ground of |zsg| 0.4 takes the
// ground-wave sum, which has one.
TEST(Gfld, BranchAndSpaceWave) {
  load_dipole();
  struct Case {
    const char* what;
    double rho, zh;
    cplx zsg;
    int kgnd;
    bool space;
  } cases[] = {
      {"free space", 30.0, 4.0, 1.0, 1, true},
      {"|zsg| = 0.6", 30.0, 4.0, cplx(0.0, 0.6), 2, true},
      {"200000 wavelengths", 2e5, 10.0, cplx(0.3, 0.1), 2, true},
      {"height 0 in the space wave: theta 90 degrees", 30.0, 0.0, 1.0, 1, true},
      {"|zsg| = 0.4", 30.0, 4.0, cplx(0.0, 0.4), 2, false},
  };
  for (const Case& c : cases) {
    gnd.ignd = c.kgnd;
    gnd.igtyp = 0;
    gnd.ifarp = 1;
    gnd.zsurf = c.zsg;
    const double phi = 0.7;
    const Fields f = at(c.rho, phi, c.zh, c.zsg, c.kgnd);
    if (!c.space) {
      EXPECT_GT(std::abs(f.erd), 0.0) << c.what;
      continue;
    }
    const double r = std::hypot(c.rho, c.zh);
    const double th = c.zh < 1e-20 ? 3.141592654 * 0.5 : std::atan(c.rho / c.zh);
    cplx eth, eph;
    ffld(th, phi, eth, eph);
    const cplx k(std::cos(6.283185308 * r), -std::sin(6.283185308 * r));
    EXPECT_EQ(f.eth, eth * (k / r)) << c.what;
    EXPECT_EQ(f.eph, eph * (k / r)) << c.what;
    EXPECT_EQ(f.erd, cplx(0.0)) << c.what;
  }
}

// Well above the horizon and far away the ground wave is the direct wave
// plus the image wave weighted by the plane-wave reflection coefficients:
// the reflection-coefficient far field times exp(-jkR)/R. What differs is
// the near-field terms (1/kR, 3e-4 at 500 wavelengths), the parallel-ray
// phase of the far field (k h^2 / 2R, 1e-3 rad for a height of 0.5) and the
// surface-wave term, small at 30 degrees elevation: tolerance 1 % of |E|.
TEST(Gfld, GroundWaveSumIsTheReflectedFarFieldAwayFromGrazing) {
  load_dipole();
  for (const cplx eps : {cplx(10.0, -5.0), cplx(80.0, -900.0), cplx(4.0, -0.1)}) {
    const cplx zsg = 1.0 / std::sqrt(eps);
    gnd.ignd = 2;
    gnd.igtyp = 0;
    gnd.ifarp = 0;
    gnd.zsurf = zsg;
    const double r = 500.0, elev = 0.5236, phi = 0.4;
    const Fields f = at(r * std::cos(elev), phi, r * std::sin(elev), zsg, 2);
    cplx eth, eph;
    ffld(1.5707963268 - elev, phi, eth, eph);
    const cplx k = std::exp(-kJ * (6.283185308 * r)) / r;
    const double mag = std::sqrt(std::norm(eth) + std::norm(eph)) / r;
    ASSERT_GT(mag, 0.0);
    EXPECT_LE(std::abs(f.eth - eth * k), 0.01 * mag) << "eps " << eps;
    EXPECT_LE(std::abs(f.eph - eph * k), 0.01 * mag) << "eps " << eps;
    EXPECT_LE(std::abs(f.erd), 0.01 * mag) << "eps " << eps;  // a transverse wave
  }
}

std::string refused(double rho, double zh) {
  stops_throw_for_tests(true);
  report_capture_begin();
  int status = -1;
  try {
    at(rho, 0.0, zh, cplx(0.1, 0.1), 2);
  } catch (const RunStopped& s) {
    status = s.status;
  }
  std::string text = report_capture_text();
  report_capture_end();
  stops_throw_for_tests(false);
  EXPECT_EQ(status, 0);
  return text;
}

// A point on a segment centre (the direct path of length 0) or on the image
// of one (the image path of length 0), or at the origin, has no field.
TEST(Gfld, PointsWithoutAFieldStopWithALine) {
  load_dipole();
  gnd.ignd = 2;
  const double rho2 = std::hypot(data.segx[2], data.segy[2]);
  const std::string seg2 =
      "\n          ERROR - RP MODE 1: THE FIELD POINT IS AT THE CENTRE OF SEGMENT     2 OR OF ITS "
      "IMAGE\n";
  // gfld takes the azimuth 0, so put segment 2 on the x axis.
  data.segx[2] = rho2;
  data.segy[2] = 0.0;
  EXPECT_EQ(refused(rho2, data.segz[2]), seg2);
  EXPECT_EQ(refused(rho2, -data.segz[2]), seg2);
  EXPECT_EQ(refused(0.0, 0.0),
            "\n          ERROR - RP MODE 1: THE FIELD POINT IS AT THE ORIGIN (RANGE AND HEIGHT "
            "BOTH ZERO)\n");
}

}  // namespace
}  // namespace orv

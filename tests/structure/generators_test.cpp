// Wire and patch generators: end points on the analytic curves, series of
// lengths and radii, patch centres, areas and tangents, subdivision.
#include <cmath>

#include <gtest/gtest.h>

#include "common/blocks.h"
#include "geometry_decks.h"
#include "structure/geometry.h"

namespace orv {
namespace {

using test::reset_structure;

double end1(int i, int a) { return a == 0 ? data.segx[i] : a == 1 ? data.segy[i] : data.segz[i]; }
double end2(int i, int a) {
  return a == 0 ? data.seglen[i] : a == 1 ? data.segdx[i] : data.segdy[i];
}
double seg_length(int i) {
  double s = 0;
  for (int a = 0; a < 3; ++a) s += (end2(i, a) - end1(i, a)) * (end2(i, a) - end1(i, a));
  return std::sqrt(s);
}

TEST(Wire, GeometricSeriesAndTaper) {
  // Ratio 2 over 7 m: lengths 1, 2, 4; radius ratio 2 from 1 mm: 1, 2, 4 mm.
  // Tolerance 1e-12: a few roundings of numbers of order 1.
  reset_structure();
  wire(0, 0, 0, 7, 0, 0, 0.001, 2.0, 2.0, 3, 5);
  ASSERT_EQ(data.nseg, 3);
  const double want[3] = {1, 2, 4};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(seg_length(i), want[i - 1], 1e-12);
    EXPECT_NEAR(data.segrad[i], 0.001 * want[i - 1], 1e-15);
    EXPECT_EQ(data.itag[i], 5);
  }
  EXPECT_EQ(data.seglen[3], 7.0);  // far end exact, by construction
  // Within 1e-6 of 1: equal thirds.
  reset_structure();
  wire(0, 0, 0, 7, 0, 0, 0.001, 1.0 + 5e-7, 1.0, 3, 1);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(seg_length(i), 7.0 / 3.0, 1e-12);
}

TEST(Wire, FarEndExactForLongSeries) {
  reset_structure();
  wire(0.1, 0.2, 0.3, 1.7, -2.9, 3.3, 0.001, 1.05, 1.0, 200, 1);
  EXPECT_EQ(data.seglen[200], 1.7);
  EXPECT_EQ(data.segdx[200], -2.9);
  EXPECT_EQ(data.segdy[200], 3.3);
  for (int i = 1; i < 200; ++i) EXPECT_EQ(data.seglen[i], data.segx[i + 1]);
}

TEST(Arc, PointsOnCircle) {
  // Each end lies on x^2 + z^2 = r^2, y = 0, at the angle from + k * step
  // (the generator's own degrees-to-radians factor). Tolerance 1e-12 m:
  // rounding of cos/sin and the accumulated angle for r = 2.
  struct Case { double from, to; int ns; };
  const Case cases[] = {{0, 360, 12}, {90, -90, 7}, {10, 95, 5}};
  constexpr double ta = 0.01745329252;
  for (const Case& c : cases) {
    reset_structure();
    arc(3, c.ns, 2.0, c.from, c.to, 0.01);
    ASSERT_EQ(data.nseg, c.ns);
    for (int i = 1; i <= c.ns; ++i) {
      const double a = (c.from + (c.to - c.from) * i / c.ns) * ta;
      EXPECT_NEAR(end2(i, 0), 2.0 * std::cos(a), 1e-12);
      EXPECT_NEAR(end2(i, 2), 2.0 * std::sin(a), 1e-12);
      EXPECT_EQ(end2(i, 1), 0.0);
      if (i > 1) {
        EXPECT_EQ(end1(i, 0), end2(i - 1, 0));
      }
    }
    EXPECT_NEAR(end1(1, 0), 2.0 * std::cos(c.from * ta), 1e-15);
  }
  // 0 to 360 closes the ring: 360 times the 10-digit factor misses 2 pi by
  // 2e-11 rad, 4e-11 m on a radius of 2; tolerance 1e-10.
  reset_structure();
  arc(1, 12, 2.0, 0, 360, 0.01);
  EXPECT_NEAR(end2(12, 0), end1(1, 0), 1e-10);
  EXPECT_NEAR(end2(12, 2), end1(1, 2), 1e-10);
}

TEST(Helix, PointsOnHelixAndSpiral) {
  // x = r(z) cos(2 pi z / s), y = r(z) sin(2 pi z / s) with the generator's
  // pi = 3.1415926; spiral radii linear in z / |axlen|; axlen < 0 swaps x
  // and y. Tolerance 1e-12: rounding of the trigonometric functions.
  constexpr double pi = 3.1415926;
  struct Case { double s, axlen, xr1, yr1, xr2, yr2; int ns; };
  const Case cases[] = {
      {0.3, 1.2, 0.1, 0.0, 0.1, 0.0, 16},    // circular helix (yrad1 defaults)
      {0.3, -1.2, 0.1, 0.0, 0.1, 0.0, 16},   // opposite hand
      {0.25, 1.0, 0.1, 0.05, 0.1, 0.0, 10},  // elliptical
      {0.2, 0.8, 0.1, 0.0, 0.2, 0.0, 12},    // spiral, circular all along
      {0.2, 0.8, 0.1, 0.15, 0.2, 0.3, 12},   // spiral, elliptical
  };
  for (const Case& c : cases) {
    reset_structure();
    helix(c.s, c.axlen, c.xr1, c.yr1, c.xr2, c.yr2, 0.001, c.ns, 2);
    ASSERT_EQ(data.nseg, c.ns);
    const double alen = std::fabs(c.axlen);
    const bool is_helix = c.xr1 == c.xr2;
    const double y1 = c.yr1 == 0 ? c.xr1 : c.yr1;
    const double y2 = c.yr2 == 0 ? c.xr2 : c.yr2;
    auto check = [&](double x, double y, double z) {
      const double t = 2 * pi * z / c.s;
      double rx = c.xr1, ry = y1;
      if (!is_helix) {
        rx = c.xr1 + (c.xr2 - c.xr1) * z / alen;
        ry = y1 + (y2 - y1) * z / alen;
      }
      double ex = rx * std::cos(t), ey = ry * std::sin(t);
      if (c.axlen <= 0) std::swap(ex, ey);
      EXPECT_NEAR(x, ex, 1e-12);
      EXPECT_NEAR(y, ey, 1e-12);
    };
    for (int i = 1; i <= c.ns; ++i) {
      check(end1(i, 0), end1(i, 1), end1(i, 2));
      check(end2(i, 0), end2(i, 1), end2(i, 2));
    }
    EXPECT_EQ(end1(1, 2), 0.0);
    EXPECT_NEAR(end2(c.ns, 2), alen, 1e-12);
  }
}

TEST(Generators, CountsAndSymmetryReset) {
  reset_structure();
  data.isymfl = -1;
  data.nsegc = 0;
  wire(0, 0, 0, 1, 0, 0, 0.001, 1, 1, 0, 1);
  EXPECT_EQ(data.nseg, 0);
  EXPECT_EQ(data.isymfl, 0);
  wire(0, 0, 0, 1, 0, 0, 0.001, 1, 1, 4, 1);
  EXPECT_EQ(data.nsegc, 4);
}

int pidx(int p) { return data.ldim + 1 - p; }

TEST(Patch, ShapesCentresAreasTangents) {
  // Exact values of the corner arithmetic; tolerance 1e-15 for the few
  // roundings in centroids of order 1.
  struct Case {
    int shape;
    double c[12];
    double cx, cy, cz, area, t1[3], t2[3];
  };
  const Case cases[] = {
      {2, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0}, 0.5, 0.5, 0, 1, {1, 0, 0}, {0, 1, 0}},
      {3, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0}, 2.0 / 3, 1.0 / 3, 0, 0.5, {1, 0, 0}, {0, 1, 0}},
      {4, {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0}, 1, 0.5, 0, 2, {1, 0, 0}, {0, 1, 0}},
      {4, {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0.01}, 1, 0.5, 0, 2, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& k : cases) {
    reset_structure();
    const double* c = k.c;
    patch(0, k.shape, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    ASSERT_EQ(data.npat, 1);
    const int m = pidx(1);
    const double tol = c[11] != 0 ? 2e-3 : 1e-15;  // lifted corner moves centre and area slightly
    EXPECT_NEAR(data.segx[m], k.cx, tol);
    EXPECT_NEAR(data.segy[m], k.cy, tol);
    EXPECT_NEAR(data.segz[m], k.cz, tol);
    EXPECT_NEAR(parea(m), k.area, tol);
    EXPECT_NEAR(tan1x(m), k.t1[0], 1e-15);
    EXPECT_NEAR(tan1y(m), k.t1[1], 1e-15);
    EXPECT_NEAR(tan2y(m), k.t2[1], 1e-4);
    EXPECT_EQ(angl.segdz[m], 1.0);
  }
}

TEST(Patch, QuotientsAreCorrectlyRounded) {
  // Each value below is one quotient of exact corner arithmetic (a side
  // divided by its length or by the cell count, a sum divided by 3 or by
  // 3(A + B)), so it must be the correctly rounded quotient itself: exact
  // comparison. Multiplying by a rounded reciprocal misses several of them.
  struct Case {
    int nsx, nsy;
    double c[12];
    int p;        // patch inspected
    int field;    // 0 tan1x, 1 tan2z, 2 centre x, 3 centre y, 4 area
    double want;
  };
  const Case cases[] = {
      // side (3,4,0) of length 5: tangent 1 = (3/5, 4/5, 0)
      {0, 2, {0, 0, 0, 3, 4, 0, -1, 7, 0, 0, 0, 0}, 1, 0, 3.0 / 5.0},
      // normal (0,3,4)/5, tangent 1 = x: tangent 2 = n x t1 = (0, 4/5, -3/5)
      {0, 2, {0, 0, 0, 1, 0, 0, 1, 4, -3, 0, 0, 0}, 1, 1, -3.0 / 5.0},
      // triangle (0,0,0), (5,0,0), (5,1,0): centroid x = 10/3
      {0, 3, {0, 0, 0, 5, 0, 0, 5, 1, 0, 0, 0, 0}, 1, 2, 10.0 / 3.0},
      // quadrilateral with A = 1, B = 2: centre y = (2*3 + 1*1) / 9
      {0, 4, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 2, 0}, 1, 3, 7.0 / 9.0},
      // 3 by 1 cells of a 5 by 1 rectangle: side 1 = (5/3, 0, 0), area 5/3
      {3, 1, {0, 0, 0, 5, 0, 0, 5, 1, 0, 0, 0, 0}, 2, 4, 5.0 / 3.0},
  };
  for (const Case& k : cases) {
    reset_structure();
    const double* c = k.c;
    patch(k.nsx, k.nsy, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    const int m = pidx(k.p);
    const double got[5] = {tan1x(m), tan2z(m), data.segx[m], data.segy[m], parea(m)};
    EXPECT_EQ(got[k.field], k.want) << "shape " << k.nsy << " field " << k.field;
  }
}

TEST(Patch, ArbitraryPatchTangents) {
  // Elevation 90: normal +z, tangent 1 = x; elevation 0, azimuth 0:
  // normal +x, tangent 1 = y, tangent 2 = z. Tolerance 1e-15 (cos of pi/2).
  reset_structure();
  patch(0, 1, 1, 2, 3, 90 * 0.01745329252, 0, 0.5, 0, 0, 0, 0, 0, 0);
  int m = pidx(1);
  EXPECT_EQ(tan1x(m), 1.0);
  EXPECT_NEAR(tan2y(m), 1.0, 1e-15);
  EXPECT_EQ(parea(m), 0.5);
  patch(0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0);
  m = pidx(2);
  EXPECT_NEAR(tan1y(m), 1.0, 1e-15);
  EXPECT_NEAR(tan2z(m), 1.0, 1e-15);
}

TEST(Patch, SurfaceNumberedAlongSideOne) {
  reset_structure();
  patch(2, 2, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0);
  ASSERT_EQ(data.npat, 4);
  EXPECT_EQ(data.npatc, 4);
  const double want[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
  for (int p = 1; p <= 4; ++p) {
    EXPECT_NEAR(data.segx[pidx(p)], want[p - 1][0], 1e-15);
    EXPECT_NEAR(data.segy[pidx(p)], want[p - 1][1], 1e-15);
    EXPECT_NEAR(parea(pidx(p)), 0.25, 1e-15);
  }
}

TEST(Subph, InPlaceAndStored) {
  // Unit square patch 1 and a second patch 2: dividing patch 1 gives pieces
  // 1..4 at +-0.25 in the order (+,+), (-,+), (-,-), (+,-) and moves patch 2
  // to 5 unchanged.
  reset_structure();
  patch(0, 2, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0);
  patch(0, 2, 5, 0, 0, 6, 0, 0, 6, 1, 0, 0, 0, 0);
  subph(1, 0);
  ASSERT_EQ(data.npat, 5);
  EXPECT_EQ(data.npatc, 5);
  const double d[4][2] = {{0.25, 0.25}, {-0.25, 0.25}, {-0.25, -0.25}, {0.25, -0.25}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(data.segx[pidx(k + 1)], 0.5 + d[k][0], 1e-15);
    EXPECT_NEAR(data.segy[pidx(k + 1)], 0.5 + d[k][1], 1e-15);
    EXPECT_EQ(parea(pidx(k + 1)), 0.25);
  }
  EXPECT_EQ(data.segx[pidx(5)], 5.5);
  // Stored patch: stays, centre z to 10000, pieces appended as 6..9.
  subph(5, 1);
  EXPECT_EQ(data.npat, 9);
  EXPECT_EQ(data.segz[pidx(5)], 10000.0);
  EXPECT_NEAR(data.segx[pidx(6)], 5.75, 1e-15);
}

TEST(Patch, ContinuationStrip) {
  // A rectangle continued by a rectangle and a quadrilateral: each new patch
  // takes the previous corners 4 and 3 as its corners 1 and 2.
  test::run_geometry({"SP 0 1 0 0 0 1 0 0", "SC 0 0 1 1 0", "SC 0 1 1 2 0", "SC 0 3 1 3 0 0 3 0", "GE 0"});
  ASSERT_EQ(data.npat, 3);
  const double want[3][2] = {{0.5, 0.5}, {0.5, 1.5}, {0.5, 2.5}};
  for (int p = 1; p <= 3; ++p) {
    EXPECT_NEAR(data.segx[pidx(p)], want[p - 1][0], 1e-15);
    EXPECT_NEAR(data.segy[pidx(p)], want[p - 1][1], 1e-15);
    EXPECT_NEAR(parea(pidx(p)), 1.0, 1e-15);
  }
}

}  // namespace
}  // namespace orv

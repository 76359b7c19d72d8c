// Symmetry operations against the same structures built explicitly, and
// the composition of rotations.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry_decks.h"

namespace orv {
namespace {

using test::run_geometry;
using test::segment_rows;
using test::SegRow;

struct Wire {
  double a[3], b[3];
  int ns, tag;
};

std::string gw(const Wire& w) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "GW %d %d %.17g %.17g %.17g %.17g %.17g %.17g 0.001", w.tag, w.ns,
                w.a[0], w.a[1], w.a[2], w.b[0], w.b[1], w.b[2]);
  return buf;
}

// One cell off every coordinate plane except a wire that touches z = 0
// with one end, and wires joined end to end so the codes are exercised.
const std::vector<Wire> cell = {
    {{0.1, 0.2, 0.3}, {0.5, 0.7, 0.9}, 3, 1},
    {{0.5, 0.7, 0.9}, {0.6, 0.1, 1.3}, 2, 2},
    {{0.3, 0.4, 0.0}, {0.3, 0.4, 0.3}, 2, 0},
};

void expect_same_rows(const std::vector<SegRow>& a, const std::vector<SegRow>& b, double tol) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("segment " + std::to_string(i + 1));
    const double va[8] = {a[i].x, a[i].y, a[i].z, a[i].len, a[i].dx, a[i].dy, a[i].dz, a[i].rad};
    const double vb[8] = {b[i].x, b[i].y, b[i].z, b[i].len, b[i].dx, b[i].dy, b[i].dz, b[i].rad};
    for (int k = 0; k < 8; ++k) {
      if (tol == 0.0) EXPECT_EQ(va[k], vb[k]) << "field " << k;
      else EXPECT_NEAR(va[k], vb[k], tol) << "field " << k;
    }
    EXPECT_EQ(a[i].i1, b[i].i1);
    EXPECT_EQ(a[i].i2, b[i].i2);
    EXPECT_EQ(a[i].tag, b[i].tag);
  }
}

TEST(Symmetry, PlaneReflectionsMatchExplicitMirrors) {
  // Mirrors negate coordinates, which is exact, and the generators build a
  // mirrored wire from negated ends with negated roundings: the tables must
  // agree bit for bit.
  const int choices[] = {1, 10, 100, 11, 101, 110, 111};
  const int tinc = 100;
  for (int i2 : choices) {
    SCOPED_TRACE("GX I2 = " + std::to_string(i2));
    const bool fl[3] = {i2 % 10 != 0, (i2 / 10) % 10 != 0, i2 / 100 != 0};  // z, y, x
    std::vector<Wire> cell_here = cell;
    if (!fl[0]) cell_here.pop_back();  // the wire on z = 0 would cross no other plane
    std::vector<std::string> sym;
    for (const Wire& w : cell_here) sym.push_back(gw(w));
    sym.push_back("GX " + std::to_string(tinc) + " " + std::to_string(i2));
    run_geometry(sym);
    const auto a = segment_rows();
    const int planes = fl[0] + fl[1] + fl[2];
    int ncell = 0;
    for (const Wire& w : cell_here) ncell += w.ns;
    EXPECT_EQ(data.nsegc, ncell);
    EXPECT_EQ(data.nseg, ncell << planes);
    EXPECT_EQ(data.isymfl, fl[0] ? 2 : 1);

    std::vector<Wire> all = cell_here;
    int iti = tinc;
    const int axis_of[3] = {2, 1, 0};
    for (int p = 0; p < 3; ++p) {
      if (!fl[p]) continue;
      const std::size_t n = all.size();
      for (std::size_t k = 0; k < n; ++k) {
        Wire m = all[k];
        m.a[axis_of[p]] = -m.a[axis_of[p]];
        m.b[axis_of[p]] = -m.b[axis_of[p]];
        if (m.tag != 0) m.tag += iti;
        all.push_back(m);
      }
      if (p < 2) iti *= 2;
    }
    std::vector<std::string> expl;
    for (const Wire& w : all) expl.push_back(gw(w));
    run_geometry(expl);
    EXPECT_EQ(data.isymfl, 0);
    expect_same_rows(a, segment_rows(), 0.0);
  }
}

TEST(Symmetry, RotationalCopiesMatchGmCopies) {
  // GR turns by 6.283185308/n, GM by the card's degrees times 0.01745329252:
  // the two angles differ by about 2e-10 rad, so positions of order 1 m
  // agree to 1e-9.
  for (int nop : {2, 3, 4, 6, 16}) {
    SCOPED_TRACE("sectors " + std::to_string(nop));
    std::vector<std::string> sym, expl;
    for (const Wire& w : cell) {
      sym.push_back(gw(w));
      expl.push_back(gw(w));
    }
    sym.push_back("GR 10 " + std::to_string(nop));
    char gm[128];
    std::snprintf(gm, sizeof gm, "GM 10 %d 0 0 %.17g 0 0 0 0", nop - 1, 360.0 / nop);
    expl.push_back(gm);
    run_geometry(sym);
    const auto a = segment_rows();
    EXPECT_EQ(data.isymfl, -1);
    EXPECT_EQ(data.nsegc, 7);
    EXPECT_EQ(data.nseg, 7 * nop);
    run_geometry(expl);
    EXPECT_EQ(data.isymfl, 0);
    expect_same_rows(a, segment_rows(), 1e-9);
  }
}

TEST(Symmetry, ThreeRotationsComposeInOrder) {
  // GM about x, then y, then z equals one GM with all three angles: the
  // combined rotation is Rz Ry Rx. Tolerance 1e-12: a few roundings of
  // products of sines and cosines on coordinates of order 1.
  const char* base[] = {"GW 1 4 0.1 0.2 0.3 0.9 -0.4 0.7 0.001", "SP 0 1 0.3 0.1 0.2 0.6 -0.8 0.7",
                        "SC 0 0 0.7 0.5 0.4"};
  std::vector<std::string> steps(base, base + 3), once(base, base + 3);
  steps.push_back("GM 0 0 27 0 0 0 0 0 0");
  steps.push_back("GM 0 0 0 -41 0 0 0 0 0");
  steps.push_back("GM 0 0 0 0 113 0.5 -0.25 2 0");
  once.push_back("GM 0 0 27 -41 113 0.5 -0.25 2 0");
  run_geometry(steps);
  const auto a = segment_rows();
  const int m = data.ldim;
  const double pa[7] = {data.segx[m], data.segy[m], data.segz[m], tan1x(m), tan1y(m), tan1z(m), tan2z(m)};
  run_geometry(once);
  expect_same_rows(a, segment_rows(), 1e-12);
  const double pb[7] = {data.segx[m], data.segy[m], data.segz[m], tan1x(m), tan1y(m), tan1z(m), tan2z(m)};
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(pa[k], pb[k], 1e-12) << "patch field " << k;
  // Turned about x or y: the symmetry flag of a whole-structure move is x3.
}

TEST(Symmetry, ReflectedPatchNormalPointsAway) {
  // A reflection in z keeps tangents (0-z components) but the orientation
  // sign becomes -1, so the outward normal of the mirror image is -z.
  run_geometry({"SP 0 1 0 0 0.5 1 0 0.5", "SC 0 0 1 1 0.5", "GX 0 001"});
  ASSERT_EQ(data.npat, 2);
  const int m1 = data.ldim, m2 = data.ldim - 1;
  EXPECT_EQ(angl.segdz[m1], 1.0);
  EXPECT_EQ(angl.segdz[m2], -1.0);
  EXPECT_EQ(data.segz[m2], -0.5);
  EXPECT_EQ(tan1x(m2), tan1x(m1));
  EXPECT_EQ(tan2y(m2), tan2y(m1));
}

TEST(Symmetry, MoveKeepsOrClearsTheRecord) {
  struct Case { double rx, rz, dx; int tagfirst, ncopies, isym, nsegc; };
  constexpr double ta = 0.01745329252;
  const Case cases[] = {
      {0, 0, 1, 0, 0, 1, 4},        // translation only: record kept
      {0, 30 * ta, 0, 0, 0, 1, 4},  // about z only: kept
      {1e-9, 0, 0, 0, 0, 3, 4},     // about x (|rotx| > 1e-10): flag x3
      {0, 0, 1, 2, 0, 0, 8},        // from tag 2 on: cleared
      {0, 0, 1, 0, 1, 0, 16},       // one copy: cleared
  };
  for (const Case& c : cases) {
    data.ldim = maxSEG;
    data.nseg = data.npat = data.nsegc = data.npatc = data.nsegg = data.npatg = 0;
    data.nsegn = data.npatn = 1;
    wire(0.1, 0.1, 0.1, 0.5, 0.5, 0.5, 0.001, 1, 1, 2, 1);
    wire(0.5, 0.5, 0.5, 0.9, 0.1, 0.5, 0.001, 1, 1, 2, 2);
    reflc(0, 1, 0, 0, 10);
    ASSERT_EQ(data.isymfl, 1);
    move(c.rx, 0, c.rz, c.dx, 0, 0, c.tagfirst, c.ncopies, 1);
    EXPECT_EQ(data.isymfl, c.isym);
    EXPECT_EQ(data.nsegc, c.nsegc);
  }
}

TEST(Symmetry, GmCopiesChainTags) {
  // One radial wire, three copies turned 90 degrees each: tags 1..4 at right angles.
  test::run_geometry({"GW 1 1 0 0 0 1 0 0 0.001", "GM 1 3 0 0 90 0 0 0 0", "GE 0"});
  ASSERT_EQ(data.nseg, 4);
  const double dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(data.itag[i], i);
    EXPECT_NEAR(data.segdx[i], dirs[i - 1][0], 1e-9);  // 90 degrees from the 10-digit factor
    EXPECT_NEAR(data.segdy[i], dirs[i - 1][1], 1e-9);
  }
  EXPECT_EQ(data.isymfl, 0);
}

}  // namespace
}  // namespace orv

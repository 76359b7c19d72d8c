// Connection finder: tolerances, junction rings, ground contacts, wire ends
// on patches, structures past 10000 segments, and the grid search against
// the plain cyclic search.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/blocks.h"
#include "common/report.h"
#include "geometry_decks.h"
#include "structure/geometry.h"

namespace orv {
namespace {

using test::run_geometry_report;

using test::reset_structure;

std::string fmt(const char* f, double a, double b) {
  char buf[200];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

TEST(Connect, JoinToleranceOfTheSearcher) {
  // Two collinear unit segments with a gap g (sum of absolute differences);
  // the tolerance is 0.001 times the searcher's length.
  struct Case { double gap; bool joined; };
  const Case cases[] = {{0.0005, true}, {0.0009999, true}, {0.0010001, false}, {0.0011, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    const auto o = run_geometry_report(
        {"GW 1 1 0 0 0 1 0 0 0.001", fmt("GW 2 1 %.17g 0 0 %.17g 0 0 0.001", 1 + c.gap, 2 + c.gap)});
    ASSERT_EQ(o.status, -1) << o.text;
    EXPECT_EQ(data.iend2[1], c.joined ? 2 : 0);
    EXPECT_EQ(data.iend1[2], c.joined ? 1 : 0);
    // Welded ends meet at the middle of the gap: centre of segment 1 at
    // (1 + g/2)/2, exact to rounding (1e-15).
    const double e = c.joined ? 1 + c.gap / 2 : 1.0;
    EXPECT_NEAR(data.segx[1], e / 2, 1e-15);
  }
}

TEST(Connect, OneSidedToleranceKeepsEnds) {
  // A 10 m wire (tolerance 0.01) numbered after a 1 m wire (0.001), ends
  // 0.005 apart: the long one finds the short one, not the reverse; the code
  // stays one-sided and nothing moves.
  const auto o = run_geometry_report({"GW 1 1 0 0 0 1 0 0 0.001", "GW 2 1 1.005 0 0 11.005 0 0 0.001"});
  ASSERT_EQ(o.status, -1) << o.text;
  EXPECT_EQ(data.iend2[1], 0);
  EXPECT_EQ(data.iend1[2], 1);
  EXPECT_EQ(data.segx[1], 0.5);
}

TEST(Connect, JunctionRingsClose) {
  // m radial wires whose inner ends lie near the origin (offsets well within
  // tolerance): the codes form one ring through all m ends, all moved to the
  // mean point; m > 2 prints a junction line.
  for (int m = 2; m <= 7; ++m) {
    SCOPED_TRACE(m);
    reset_structure();
    double sx = 0, sy = 0;
    for (int k = 0; k < m; ++k) {
      const double a = 6.283185307179586 * k / m;
      const double jx = 1e-4 * std::cos(3.0 * k), jy = 1e-4 * std::sin(5.0 * k);
      sx += jx;
      sy += jy;
      wire(jx, jy, 0, std::cos(a), std::sin(a), 0, 0.001, 1, 1, 1, k + 1);
    }
    stops_throw_for_tests(true);
    report_capture_begin();
    conect(0);
    const std::string text = report_capture_text();
    stops_throw_for_tests(false);
    int visited = 0, seg = 1, end = 1;
    do {
      ++visited;
      EXPECT_EQ(end_kind(seg, end), EndKind::segment);
      EXPECT_NEAR(data.segx[seg], sx / m, 1e-18);  // the mean, to rounding of sums of 1e-4
      EXPECT_NEAR(data.segy[seg], sy / m, 1e-18);
      const int c = end_segment(seg, end);
      seg = c < 0 ? -c : c;
      if (c > 0) end = 3 - end;
    } while (!(seg == 1 && end == 1) && visited <= m);
    EXPECT_EQ(visited, m);
    std::string line = "     1     ";
    for (int k = 1; k <= m; ++k) {
      char b[8];
      std::snprintf(b, sizeof b, "%5d", -k);
      line += b;
    }
    if (m > 2) EXPECT_NE(text.find(line + "\n"), std::string::npos) << text;
    else EXPECT_NE(text.find("\n  NONE\n"), std::string::npos) << text;
  }
}

TEST(Connect, GroundContacts) {
  struct Case { int gflag; double z; int code; double zafter; };
  const Case cases[] = {
      {1, 0.0004, 1, 0.0},      // within 0.001 of the ground: joined to its image
      {1, 0.0011, 0, 0.0011},   // just above the tolerance: free
      {-1, 0.0004, 0, 0.0004},  // no ground test
      {0, 0.0004, 0, 0.0004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gflag);
    reset_structure();
    wire(0, 0, c.z, 0, 0, c.z + 1, 0.001, 1, 1, 1, 1);
    stops_throw_for_tests(true);
    report_capture_begin();
    conect(c.gflag);
    report_capture_text();
    stops_throw_for_tests(false);
    EXPECT_EQ(data.iend1[1], c.code);
    EXPECT_EQ(end_kind(1, 1) == EndKind::ground, c.code == 1);
    EXPECT_EQ(data.segz[1], c.zafter);
  }
}

TEST(Connect, WireEndOnPatchSplitsIt) {
  // A vertical wire on the centre of a unit square patch, a second patch
  // after it: patch 1 becomes pieces 1..4 (quarter area, centres 0.25 off
  // along both tangents), the second patch becomes 5, the end gets 10001.
  const auto o = run_geometry_report({"GW 1 2 0.5 0.5 0 0.5 0.5 1 0.001", "SP 0 1 0 0 0 1 0 0",
                                      "SC 0 0 1 1 0", "SP 0 1 3 0 0 4 0 0", "SC 0 0 4 1 0", "GE 0"});
  ASSERT_EQ(o.status, -1) << o.text;
  EXPECT_EQ(data.npat, 5);
  EXPECT_EQ(data.npatc, 5);
  EXPECT_EQ(data.iend1[1], 10001);
  EXPECT_TRUE(end_on_patch(1, 1));
  EXPECT_EQ(end_patch(1, 1), 1);
  const int top = data.ldim;
  EXPECT_EQ(data.segx[top], 0.75);
  EXPECT_EQ(data.segy[top], 0.75);
  EXPECT_EQ(data.segx[top - 2], 0.25);
  EXPECT_EQ(data.segy[top - 2], 0.25);
  EXPECT_EQ(parea(top - 3), 0.25);
  EXPECT_EQ(data.segx[top - 4], 3.5);
  EXPECT_NE(o.text.find("\n   TOTAL PATCHES USED=    5      NO. PATCHES IN A SYMMETRIC CELL=    5\n"),
            std::string::npos)
      << o.text;
}

TEST(Connect, SegmentsPastTenThousandAreNotPatches) {
  // 10010 segments in a line, joined end to end (codes up to 10010), and a
  // second wire on a patch (code 10001 as a patch join): both codes print
  // as the numbers they are, the kinds tell them apart, and no ring is
  // misread.
  const auto o = run_geometry_report({"GW 1 10010 0 0 0 100.1 0 0 0.0001",
                                      "GW 2 1 5 5 0 5 5 1 0.001", "SP 0 1 4.5 4.5 0 5.5 4.5 0",
                                      "SC 0 0 5.5 5.5 0", "GE 0"});
  ASSERT_EQ(o.status, -1) << o.text.substr(o.text.size() > 2000 ? o.text.size() - 2000 : 0);
  ASSERT_EQ(data.nseg, 10011);
  EXPECT_EQ(data.iend2[10000], 10001);
  EXPECT_EQ(end_kind(10000, 2), EndKind::segment);
  EXPECT_EQ(end_segment(10000, 2), 10001);
  EXPECT_EQ(data.iend1[10001], 10000);
  EXPECT_EQ(data.iend1[10011], 10001);
  EXPECT_EQ(end_kind(10011, 1), EndKind::patch);
  EXPECT_EQ(end_patch(10011, 1), 1);
  EXPECT_EQ(data.npat, 4);
  for (int i = 1; i <= 10010; ++i) {
    ASSERT_FALSE(end_on_patch(i, 1)) << i;
    ASSERT_FALSE(end_on_patch(i, 2)) << i;
  }
}

TEST(Connect, KindsSurviveClearingAndDirectCodes) {
  // Segment 10001 on patch 1: code 10001 equals its own number, yet it is a
  // patch join, not a ground contact. Cleared to 0 it reads free; restored,
  // a patch join again.
  const auto o = run_geometry_report({"GW 1 10000 0 0 5 100 0 5 0.0001", "GW 2 1 0.5 0.5 0 0.5 0.5 1 0.001",
                                      "SP 0 1 0 0 0 1 0 0", "SC 0 0 1 1 0", "GE 0"});
  ASSERT_EQ(o.status, -1);
  ASSERT_EQ(data.iend1[10001], 10001);
  EXPECT_EQ(end_kind(10001, 1), EndKind::patch);
  data.iend1[10001] = 0;
  EXPECT_EQ(end_kind(10001, 1), EndKind::free);
  data.iend1[10001] = 10001;
  EXPECT_EQ(end_patch(10001, 1), 1);
  // Codes written straight into the blocks, as a small hand-made structure
  // does: classified from the code alone.
  data.nseg = 3;
  data.npat = 2;
  data.iend1[3] = 3;      // own number: ground
  data.iend2[3] = 10002;  // no segment 10002: patch 2
  data.iend1[2] = -1;
  EXPECT_EQ(end_kind(3, 1), EndKind::ground);
  EXPECT_EQ(end_patch(3, 2), 2);
  EXPECT_EQ(end_segment(2, 1), -1);
}

// A model that continues a stored one: stored segments 1..ns and patches
// 1..np are in the blocks already, new ones follow.
void stored_model(int ns, int np) {
  data.nsegg = data.nseg = ns;
  data.nsegn = ns + 1;
  data.npatg = data.npat = np;
  data.npatn = np + 1;
  data.nsegc = data.nseg;
  data.npatc = data.npat;
  data.isymfl = 0;
}

TEST(ConnectStored, NewWiresListTheStoredPartsTheyTouch) {
  // Stored: two wires end to end and one patch. New: a wire from the end of
  // stored segment 2 and a wire ending on the stored patch's centre.
  reset_structure();
  wire(0, 0, 0, 1, 0, 0, 0.001, 1, 1, 1, 1);
  wire(1, 0, 0, 2, 0, 0, 0.001, 1, 1, 1, 1);
  patch(0, 2, 5, 0, 0, 6, 0, 0, 6, 1, 0, 0, 0, 0);
  for (int i = 1; i <= 2; ++i) set_end(i, 1, EndKind::free, 0), set_end(i, 2, EndKind::free, 0);
  stored_model(2, 1);
  wire(2, 0, 0, 2, 1, 0, 0.001, 1, 1, 1, 2);
  wire(5.5, 0.5, 1, 5.5, 0.5, 0, 0.001, 1, 1, 1, 3);
  data.nsegc = data.nseg;
  stops_throw_for_tests(true);
  report_capture_begin();
  conect(0);
  report_capture_text();
  stops_throw_for_tests(false);
  ASSERT_EQ(segj.nscn, 1);
  EXPECT_EQ(segj.iscn[1], 2);
  EXPECT_EQ(data.iscpos[2], 1);
  EXPECT_EQ(data.iscpos[1], 0);
  ASSERT_EQ(segj.npcn, 1);
  EXPECT_EQ(segj.ipcn[1], 1);
  // The stored patch stays (centre z 10000); its pieces are patches 2..5 and
  // the new wire's end names the first of them.
  EXPECT_EQ(data.npat, 5);
  EXPECT_EQ(data.segz[data.ldim], 10000.0);
  EXPECT_EQ(data.iend2[4], 10002);
  EXPECT_EQ(end_patch(4, 2), 2);
  reset_structure();
}

TEST(ConnectStored, MoreThanTenStoredPatchesStop) {
  reset_structure();
  for (int p = 0; p < 11; ++p) patch(0, 2, 3 * p, 0, 0, 3 * p + 1, 0, 0, 3 * p + 1, 1, 0, 0, 0, 0);
  stored_model(0, 11);
  for (int p = 0; p < 11; ++p) wire(3 * p + 0.5, 0.5, 1, 3 * p + 0.5, 0.5, 0, 0.001, 1, 1, 1, 1);
  data.nsegc = data.nseg;
  stops_throw_for_tests(true);
  report_capture_begin();
  int status = -1;
  try {
    conect(0);
  } catch (const RunStopped& s) {
    status = s.status;
  }
  const std::string text = report_capture_text();
  stops_throw_for_tests(false);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(test::last_line(text),
            " ERROR - NO. NEW SEGMENTS CONNECTED TO N.G.F. SEGMENTS OR PATCHES EXCEEDS LIMIT OF   10");
  EXPECT_EQ(segj.npcn, 10);  // nothing stored past the list
  reset_structure();
}

// ---- Grid search against the plain search ---------------------------------

struct Snapshot {
  std::vector<double> a[7];
  std::vector<int> e1, e2, k1, k2;
};
Snapshot take(int nseg) {
  Snapshot s;
  double* arr[7] = {data.segx, data.segy, data.segz, data.seglen, data.segrad, data.segdx, data.segdy};
  for (int k = 0; k < 7; ++k) s.a[k].assign(arr[k] + 1, arr[k] + 1 + nseg);
  for (int i = 1; i <= nseg; ++i) {
    s.e1.push_back(data.iend1[i]);
    s.e2.push_back(data.iend2[i]);
    s.k1.push_back(static_cast<int>(end_kind(i, 1)));
    s.k2.push_back(static_cast<int>(end_kind(i, 2)));
  }
  return s;
}
void restore(const Snapshot& s) {
  double* arr[7] = {data.segx, data.segy, data.segz, data.seglen, data.segrad, data.segdx, data.segdy};
  const int n = static_cast<int>(s.a[0].size());
  for (int k = 0; k < 7; ++k) std::copy(s.a[k].begin(), s.a[k].end(), arr[k] + 1);
  for (int i = 1; i <= n; ++i) {
    data.iend1[i] = s.e1[i - 1];
    data.iend2[i] = s.e2[i - 1];
  }
}

// Segments between points of a small random set, each end displaced by a
// multiple of its own tolerance that lands just inside, just outside or
// right at the limit, lengths spread over two decades so that tolerances
// are one-sided; some ends near the ground plane.
void random_structure(std::mt19937& rng, int n, bool near_ground) {
  reset_structure();
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int npts = n / 3 + 1;
  std::vector<double> px(npts), py(npts), pz(npts);
  for (int k = 0; k < npts; ++k) {
    px[k] = 20 * u(rng);
    py[k] = 20 * u(rng);
    pz[k] = near_ground && k % 4 == 0 ? 0.0 : 0.5 + 20 * u(rng);
  }
  const double scale[] = {0.0, 0.3, 0.99, 1.0, 1.01, 2.0};
  for (int i = 1; i <= n; ++i) {
    const int a = rng() % npts;
    int b = rng() % npts;
    if (b == a) b = (a + 1) % npts;
    double len = std::sqrt((px[a] - px[b]) * (px[a] - px[b]) + (py[a] - py[b]) * (py[a] - py[b]) +
                           (pz[a] - pz[b]) * (pz[a] - pz[b]));
    const double t = 0.001 * len;
    const double d1 = scale[rng() % 6] * t / 3, d2 = scale[rng() % 6] * t / 3;
    // Ground: only end 1 may come near it, and never below it.
    const double z1 = pz[a] == 0.0 ? std::fabs(d1) * 2 : pz[a] + d1;
    const double z2 = pz[b] == 0.0 ? 0.5 : pz[b] - d2;
    wire(px[a] + d1, py[a] - d1, z1, px[b] - d2, py[b] + d2, z2, 0.001, 1, 1, 1, i);
  }
}

TEST(ConnectGrid, PicksTheSameEndAsThePlainSearch) {
  std::mt19937 rng(12345);
  struct Case { int n, gflag; bool ground; };
  const Case cases[] = {{50, 0, false}, {400, 0, false}, {3000, 0, false},
                        {800, 1, true},  {800, -1, true}, {1, 0, false}, {2, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    random_structure(rng, c.n, c.ground);
    const Snapshot before = take(c.n);
    find_end_joins(c.gflag, false);
    const Snapshot plain = take(c.n);
    restore(before);
    find_end_joins(c.gflag, true);
    const Snapshot grid = take(c.n);
    int joins = 0;
    for (int i = 0; i < c.n; ++i) {
      ASSERT_EQ(plain.e1[i], grid.e1[i]) << "segment " << i + 1;
      ASSERT_EQ(plain.e2[i], grid.e2[i]) << "segment " << i + 1;
      ASSERT_EQ(plain.k1[i], grid.k1[i]);
      ASSERT_EQ(plain.k2[i], grid.k2[i]);
      joins += plain.e1[i] != 0;
    }
    for (int k = 0; k < 7; ++k) EXPECT_EQ(plain.a[k], grid.a[k]);
    if (c.n >= 400) {
      EXPECT_GT(joins, c.n / 10);  // the cases exercise joins, not just misses
    }
  }
}

TEST(ConnectGrid, PatchJoinsMatchThePlainScan) {
  // Patches centred on some wire ends (and a few just off them): the grid
  // finds the same segment end for every patch, including the pieces.
  std::mt19937 rng(777);
  random_structure(rng, 600, false);
  for (int k = 1; k <= 120; ++k) {
    const int s = 1 + static_cast<int>(rng() % 600);
    const double off = (k % 3) * 0.0004 * std::fabs(data.seglen[s] - data.segx[s]);
    patch(0, 1, data.segx[s] + off, data.segy[s], data.segz[s], 0.3, 0.2, 1.0, 0, 0, 0, 0, 0, 0);
  }
  const int np0 = data.npat;
  std::vector<double> pre(data.segx + 1, data.segx + data.ldim + 1);
  find_end_joins(0, true);
  const Snapshot joined = take(600);
  const int ldim = data.ldim;
  auto patches = [&]() {
    std::vector<double> v;
    for (int p = 1; p <= data.npat; ++p) {
      const int m = ldim + 1 - p;
      v.insert(v.end(), {data.segx[m], data.segy[m], data.segz[m], parea(m), tan1x(m), tan2y(m)});
    }
    return v;
  };
  // Save the patch arrays to run both scans from the same start.
  std::vector<double> sx(data.segx + 1, data.segx + ldim + 1), sy(data.segy + 1, data.segy + ldim + 1),
      sz(data.segz + 1, data.segz + ldim + 1), sl(data.seglen + 1, data.seglen + ldim + 1),
      sr(data.segrad + 1, data.segrad + ldim + 1), sdx(data.segdx + 1, data.segdx + ldim + 1),
      sdy(data.segdy + 1, data.segdy + ldim + 1), sdz(angl.segdz + 1, angl.segdz + ldim + 1);
  std::vector<int> i1(data.iend1 + 1, data.iend1 + 2 * ldim + 1), i2(data.iend2 + 1, data.iend2 + 2 * ldim + 1),
      it(data.itag + 1, data.itag + 2 * ldim + 1);
  auto reset = [&]() {
    std::copy(sx.begin(), sx.end(), data.segx + 1);
    std::copy(sy.begin(), sy.end(), data.segy + 1);
    std::copy(sz.begin(), sz.end(), data.segz + 1);
    std::copy(sl.begin(), sl.end(), data.seglen + 1);
    std::copy(sr.begin(), sr.end(), data.segrad + 1);
    std::copy(sdx.begin(), sdx.end(), data.segdx + 1);
    std::copy(sdy.begin(), sdy.end(), data.segdy + 1);
    std::copy(sdz.begin(), sdz.end(), angl.segdz + 1);
    std::copy(i1.begin(), i1.end(), data.iend1 + 1);
    std::copy(i2.begin(), i2.end(), data.iend2 + 1);
    std::copy(it.begin(), it.end(), data.itag + 1);
    data.npat = np0;
    data.npatc = np0;
    for (int i = 1; i <= 600; ++i) {
      set_end(i, 1, static_cast<EndKind>(joined.k1[i - 1]), joined.k1[i - 1] == 2 ? joined.e1[i - 1] : 0);
      set_end(i, 2, static_cast<EndKind>(joined.k2[i - 1]), joined.k2[i - 1] == 2 ? joined.e2[i - 1] : 0);
    }
  };
  reset();
  find_patch_joins(false);
  const Snapshot plain = take(600);
  const auto pplain = patches();
  const int npplain = data.npat;
  reset();
  find_patch_joins(true);
  const Snapshot grid = take(600);
  EXPECT_EQ(data.npat, npplain);
  EXPECT_GT(npplain, np0);  // some patches were met and divided
  EXPECT_EQ(plain.e1, grid.e1);
  EXPECT_EQ(plain.e2, grid.e2);
  EXPECT_EQ(plain.k1, grid.k1);
  EXPECT_EQ(pplain, patches());
  (void)pre;
}

}  // namespace
}  // namespace orv

// Current basis functions on random junction networks: the conditions the
// pieces must meet at junctions, free ends and ground contacts, agreement of
// sbf and trio with tbf, the connection errors and the 360-entry limit.
#include "matrix/basis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/blocks.h"
#include "common/report.h"
#include "structure/connections.h"

namespace {

using orv::data;
using orv::EndKind;
using orv::segj;

constexpr double kk = 6.283185308;  // 2 pi as the basis uses it (pi = 3.141592654)
constexpr double pi = 3.141592654;

struct EndRef {
  int seg, end;
};

// A network: the ring of ends at each junction in order, and per end what
// it touches.
struct Network {
  int n = 0;
  std::vector<std::vector<EndRef>> rings;  // junctions of two or more ends
  // per segment end: index of its ring (-1: none), or ground / free
  std::vector<int> ring_of[3];
  std::vector<bool> ground[3];
};

void clear_structure(int n) {
  data.nseg = n;
  for (int i = 1; i <= n; ++i) {
    orv::set_end(i, 1, EndKind::free, 0);
    orv::set_end(i, 2, EndKind::free, 0);
    data.seglen[i] = 0.1;
    data.segrad[i] = 0.001;
  }
}

// Writes the ring codes: each end points to the next end of its ring,
// positive when the two ends are of opposite kinds, negative when alike.
void write_rings(const Network& net) {
  for (const auto& ring : net.rings) {
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const EndRef a = ring[k], b = ring[(k + 1) % ring.size()];
      const int code = a.end != b.end ? b.seg : -b.seg;
      orv::set_end(a.seg, a.end, EndKind::segment, code);
    }
  }
}

// Random network of n segments: ends grouped at random into free ends,
// ground contacts and junctions of 2 to 6 ends; no segment has both ends at
// one junction and no two segments meet at two junctions.
Network random_network(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (;;) {
    Network net;
    net.n = n;
    for (int e = 1; e <= 2; ++e) {
      net.ring_of[e].assign(n + 1, -1);
      net.ground[e].assign(n + 1, false);
    }
    std::vector<EndRef> ends;
    for (int i = 1; i <= n; ++i) ends.push_back({i, 1}), ends.push_back({i, 2});
    std::shuffle(ends.begin(), ends.end(), rng);
    std::size_t pos = 0;
    bool ok = true;
    while (pos < ends.size()) {
      const double r = u(rng);
      int size = r < 0.2 ? 1 : r < 0.5 ? 2 : 3 + int(u(rng) * 4.0);  // 3..6
      size = std::min<int>(size, int(ends.size() - pos));
      if (size == 1) {
        const EndRef a = ends[pos];
        net.ground[a.end][a.seg] = u(rng) < 0.4;
      } else {
        std::vector<EndRef> ring(ends.begin() + pos, ends.begin() + pos + size);
        for (const EndRef& a : ring) net.ring_of[a.end][a.seg] = int(net.rings.size());
        net.rings.push_back(ring);
      }
      pos += size;
    }
    // Reject both ends of one segment at one junction, and two segments
    // meeting at both of their ends' junctions.
    for (int i = 1; i <= n && ok; ++i) {
      const int r1 = net.ring_of[1][i], r2 = net.ring_of[2][i];
      if (r1 < 0 || r2 < 0) continue;
      if (r1 == r2) ok = false;
      for (const EndRef& a : net.rings[r1])
        for (const EndRef& b : net.rings[r2])
          if (a.seg == b.seg && a.seg != i) ok = false;
    }
    if (!ok) continue;
    clear_structure(n);
    write_rings(net);
    for (int i = 1; i <= n; ++i)
      for (int e = 1; e <= 2; ++e)
        if (net.ground[e][i]) orv::set_end(i, e, EndKind::ground, 0);
    for (int i = 1; i <= n; ++i) {
      // Lengths from 0.004 (pi s below 0.015: the series for 1 - cos) to
      // 0.3 wavelength, radii 1e-4 to 3e-3.
      data.seglen[i] = u(rng) < 0.15 ? 0.004 : 0.01 + 0.29 * u(rng);
      data.segrad[i] = 1e-4 + 2.9e-3 * u(rng);
    }
    return net;
  }
}

struct Piece {
  int seg;
  double a, b, c;
  double at(double s) const { return a + b * std::sin(kk * s) + c * std::cos(kk * s); }
  double slope(double s) const { return kk * (b * std::cos(kk * s) - c * std::sin(kk * s)); }
};

std::vector<Piece> list_of_segj() {
  std::vector<Piece> v;
  for (int n = 1; n <= segj.jsno; ++n)
    v.push_back({segj.jsg[n], segj.bfa[n], segj.bfb[n], segj.bfc[n]});
  return v;
}

double end_pos(int seg, int end) { return (end == 1 ? -0.5 : 0.5) * data.seglen[seg]; }
double aj_of(int seg) {
  return 1.0 / (std::log(1.0 / (pi * data.segrad[seg])) - 0.577215664);
}

// The ends that follow (i, e) round its ring, in ring order.
std::vector<EndRef> ring_after(const Network& net, int i, int e) {
  std::vector<EndRef> out;
  const int r = net.ring_of[e][i];
  if (r < 0) return out;
  const auto& ring = net.rings[r];
  std::size_t k = 0;
  while (!(ring[k].seg == i && ring[k].end == e)) ++k;
  for (std::size_t m = 1; m < ring.size(); ++m) out.push_back(ring[(k + m) % ring.size()]);
  return out;
}

// Checks tbf(i, cap) on the network; returns the listed pieces.
void check_basis(const Network& net, int i, int cap) {
  orv::tbf(i, cap);
  const std::vector<Piece> p = list_of_segj();
  SCOPED_TRACE("segment " + std::to_string(i) + " cap " + std::to_string(cap));

  // Layout: end-1 ring (or one ground entry), end-2 ring, the segment itself.
  std::vector<EndRef> expect;
  for (int e = 1; e <= 2; ++e) {
    if (net.ground[e][i]) expect.push_back({i, 0});
    for (const EndRef& r : ring_after(net, i, e)) expect.push_back(r);
  }
  ASSERT_EQ(int(p.size()), int(expect.size()) + 1);
  for (std::size_t k = 0; k < expect.size(); ++k) ASSERT_EQ(p[k].seg, expect[k].seg) << k;
  ASSERT_EQ(p.back().seg, i);
  EXPECT_EQ(p.back().a, -1.0);

  // Total current on i itself: its own piece plus any ground entries.
  Piece own = p.back();
  for (std::size_t k = 0; k < expect.size(); ++k)
    if (expect[k].seg == i) own.a += p[k].a, own.b += p[k].b, own.c += p[k].c;
  const double scale = std::fabs(own.a) + std::fabs(own.b) + std::fabs(own.c);

  std::size_t k = 0;
  for (int e = 1; e <= 2; ++e) {
    const std::vector<EndRef> nb = ring_after(net, i, e);
    const double se = end_pos(i, e);
    if (net.ground[e][i]) {
      // Ground contact: the current meets its image smoothly, so the slope
      // (the charge) of the total current vanishes there.
      EXPECT_LE(std::fabs(own.slope(se)), 1e-10 * kk * scale) << "ground end " << e;
      ++k;
      continue;
    }
    if (nb.empty()) {
      // Free end: I = -(xxi/k) dI/dn with n the outward direction; xxi = 0
      // without the end cap.
      const double q = pi * data.segrad[i];
      const double xxi = cap ? q * (1.0 - q * q / 2.0) / (1.0 - q * q) : 0.0;
      const double dn = e == 2 ? own.slope(se) : -own.slope(se);
      EXPECT_LE(std::fabs(own.at(se) + xxi * dn / kk), 1e-12 * scale) << "free end " << e;
      continue;
    }
    // Junction: every neighbour piece vanishes at its far end; currents
    // into the junction sum to zero; the charge per unit length (the slope)
    // divided by the piece's 1/(ln(1/(pi a)) - gamma) is the same on every
    // piece (equal charge per unit length for equal radii).
    const double into_own = (e == 2 ? 1.0 : -1.0) * own.at(se);
    double sum = into_own, big = std::fabs(into_own);
    const double q_own = own.slope(se) / aj_of(i);
    for (const EndRef& r : nb) {
      const Piece& m = p[k++];
      const double pscale = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c);
      EXPECT_LE(std::fabs(m.at(end_pos(m.seg, 3 - r.end))), 1e-12 * pscale)
          << "far end of " << m.seg;
      const double into = (r.end == 2 ? 1.0 : -1.0) * m.at(end_pos(m.seg, r.end));
      sum += into;
      big = std::max(big, std::fabs(into));
      EXPECT_NEAR(m.slope(end_pos(m.seg, r.end)) / aj_of(m.seg), q_own,
                  1e-10 * std::fabs(q_own))
          << "charge on " << m.seg;
    }
    EXPECT_LE(std::fabs(sum), 1e-12 * std::max(big, scale)) << "Kirchhoff at end " << e;
  }
}

// Pieces of basis function ibas on segment iseg as tbf(ibas, 1) lists them,
// summed.
Piece tbf_piece(int ibas, int iseg) {
  orv::tbf(ibas, 1);
  Piece s{iseg, 0.0, 0.0, 0.0};
  for (const Piece& q : list_of_segj())
    if (q.seg == iseg) s.a += q.a, s.b += q.b, s.c += q.c;
  return s;
}

void expect_same(const Piece& got, const Piece& want, const std::string& what) {
  const double scale = std::fabs(want.a) + std::fabs(want.b) + std::fabs(want.c);
  // Same arithmetic, sums possibly in another order: a few ulps.
  EXPECT_NEAR(got.a, want.a, 1e-14 * scale) << what;
  EXPECT_NEAR(got.b, want.b, 1e-14 * scale) << what;
  EXPECT_NEAR(got.c, want.c, 1e-14 * scale) << what;
}

TEST(Basis, RandomNetworks) {
  std::mt19937 rng(20261227);
  for (int trial = 0; trial < 40; ++trial) {
    const Network net = random_network(rng, 6 + trial % 20);
    for (int i = 1; i <= net.n; ++i) {
      check_basis(net, i, 1);
      check_basis(net, i, 0);
    }
    // sbf gives tbf's pieces; trio lists sbf of every basis function with a
    // piece on the segment.
    for (int i = 1; i <= net.n; ++i) {
      orv::tbf(i, 1);
      const std::vector<Piece> p = list_of_segj();
      for (const Piece& q : p) {
        Piece got{q.seg, 0, 0, 0};
        orv::sbf(i, q.seg, got.a, got.b, got.c);
        expect_same(got, tbf_piece(i, q.seg),
                     "sbf(" + std::to_string(i) + "," + std::to_string(q.seg) + ")");
      }
      orv::trio(i);
      const std::vector<Piece> t = list_of_segj();
      std::vector<int> expect;
      for (int e = 1; e <= 2; ++e)
        for (const EndRef& r : ring_after(net, i, e)) expect.push_back(r.seg);
      expect.push_back(i);
      ASSERT_EQ(t.size(), expect.size());
      for (std::size_t k = 0; k < t.size(); ++k) {
        EXPECT_EQ(t[k].seg, expect[k]);
        expect_same(t[k], tbf_piece(t[k].seg, i),
                    "trio(" + std::to_string(i) + ") entry " + std::to_string(k + 1));
      }
    }
  }
}

// Closed cases: both ends free; two segments end to end, with like and
// unlike ends; a ground contact; a patch contact.
TEST(Basis, SmallCases) {
  clear_structure(2);
  data.seglen[1] = 0.1;
  data.segrad[1] = 0.001;
  orv::tbf(1, 0);
  ASSERT_EQ(segj.jsno, 1);
  EXPECT_EQ(segj.bfa[1], -1.0);
  EXPECT_EQ(segj.bfb[1], 0.0);
  EXPECT_NEAR(segj.bfc[1], 1.0 / std::cos(pi * 0.1), 1e-15);  // rounding

  // End 2 of 1 to end 1 of 2: sig +1, so A of the neighbour > 0.
  orv::set_end(1, 2, EndKind::segment, 2);
  orv::set_end(2, 1, EndKind::segment, 1);
  orv::tbf(1, 1);
  ASSERT_EQ(segj.jsno, 2);
  EXPECT_EQ(segj.jsg[1], 2);
  const double a_unlike = segj.bfa[1];
  // End 2 of 1 to end 2 of 2: sig -1, the neighbour's A changes sign.
  orv::set_end(1, 2, EndKind::segment, -2);
  orv::set_end(2, 1, EndKind::free, 0);
  orv::set_end(2, 2, EndKind::segment, -1);
  orv::tbf(1, 1);
  ASSERT_EQ(segj.jsno, 2);
  EXPECT_NEAR(segj.bfa[1], -a_unlike, 1e-15 * std::fabs(a_unlike));

  // Ground at end 1 of segment 1: listed twice, ground entry first; trio
  // lists no ground entry; sbf(1, 1) sums both.
  clear_structure(1);
  orv::set_end(1, 1, EndKind::ground, 0);
  orv::tbf(1, 1);
  ASSERT_EQ(segj.jsno, 2);
  EXPECT_EQ(segj.jsg[1], 1);
  EXPECT_EQ(segj.jsg[2], 1);
  const Piece sum{1, segj.bfa[1] + segj.bfa[2], segj.bfb[1] + segj.bfb[2],
                  segj.bfc[1] + segj.bfc[2]};
  Piece s{1, 0, 0, 0};
  orv::sbf(1, 1, s.a, s.b, s.c);
  expect_same(s, sum, "ground sbf");
  orv::trio(1);
  EXPECT_EQ(segj.jsno, 1);
  expect_same({1, segj.bfa[1], segj.bfb[1], segj.bfc[1]}, sum, "ground trio");

  // A patch contact acts like ground in tbf and sbf; in trio it adds nothing.
  clear_structure(1);
  orv::set_end(1, 2, EndKind::patch, 4);
  orv::tbf(1, 1);
  ASSERT_EQ(segj.jsno, 2);
  const Piece psum{1, segj.bfa[1] + segj.bfa[2], segj.bfb[1] + segj.bfb[2],
                   segj.bfc[1] + segj.bfc[2]};
  orv::trio(1);
  EXPECT_EQ(segj.jsno, 1);
  expect_same({1, segj.bfa[1], segj.bfb[1], segj.bfc[1]}, psum, "patch trio");
}

// Segment numbers above 10000 are segments when the connection finder says
// so: a join to segment 10007 is walked, not taken for patch 7.
TEST(Basis, SegmentsAboveTenThousand) {
  clear_structure(10010);
  orv::set_end(10005, 2, EndKind::segment, 10007);
  orv::set_end(10007, 1, EndKind::segment, 10005);
  orv::tbf(10005, 1);
  ASSERT_EQ(segj.jsno, 2);
  EXPECT_EQ(segj.jsg[1], 10007);
  EXPECT_EQ(segj.jsg[2], 10005);
  orv::trio(10007);
  ASSERT_EQ(segj.jsno, 2);
  EXPECT_EQ(segj.jsg[1], 10005);
}

// The fatal line of the routine and a stop, for a report captured in memory.
std::string stopped_line(void (*call)()) {
  orv::stops_throw_for_tests(true);
  orv::report_capture_begin();
  bool stopped = false;
  try {
    call();
  } catch (const orv::RunStopped& s) {
    stopped = true;
    EXPECT_EQ(s.status, 0);
  }
  orv::stops_throw_for_tests(false);
  EXPECT_TRUE(stopped);
  return orv::report_capture_text();
}

void call_tbf() { orv::tbf(1, 1); }
void call_sbf() {
  double a, b, c;
  orv::sbf(1, 1, a, b, c);
}
void call_trio() { orv::trio(1); }

// Rings that do not come back to the segment: a free end, a ground
// contact, a patch contact or a code outside the structure inside the ring.
TEST(Basis, ConnectionErrors) {
  struct Bad {
    const char* what;
    void (*make)();
  };
  const Bad bads[] = {
      {"free end in ring", [] { orv::set_end(2, 1, EndKind::free, 0); }},
      {"ground in ring", [] { orv::set_end(2, 1, EndKind::ground, 0); }},
      {"patch in ring", [] { orv::set_end(2, 1, EndKind::patch, 1); }},
      {"outside the structure", [] { orv::set_end(2, 1, EndKind::segment, 50); }},
  };
  for (const Bad& bad : bads) {
    // Segment 10001 exists: a patch code 10001 must not be read as it.
    clear_structure(10003);
    orv::set_end(1, 2, EndKind::segment, 2);
    // Read as a segment, 10001 would close the ring back to 1.
    orv::set_end(10001, 2, EndKind::segment, 1);
    bad.make();
    data.nseg = bad.what[0] == 'o' ? 5 : 10003;
    EXPECT_EQ(stopped_line(call_tbf), " TBF - SEGMENT CONNECTION ERROR FOR SEGMENT    1\n")
        << bad.what;
    EXPECT_EQ(stopped_line(call_sbf), " SBF - SEGMENT CONNECTION ERROR FOR SEGMENT    1\n")
        << bad.what;
    // trio takes sbf of each neighbour as it reaches it: a code outside the
    // structure at segment 2's own end is met first by sbf(2, 1).
    EXPECT_EQ(stopped_line(call_trio),
              bad.what[0] == 'o' ? " SBF - SEGMENT CONNECTION ERROR FOR SEGMENT    2\n"
                                 : " TRIO - SEGMENT CONNENTION ERROR FOR SEGMENT    1\n")
        << bad.what;
  }
}

// One junction of n1 + 1 ends at end 1 of segment 1 and one of n2 + 1 at
// end 2: 360 neighbours in all are accepted, 361 are fatal.
void star(int n1, int n2) {
  clear_structure(1 + n1 + n2);
  Network net;
  std::vector<EndRef> r1{{1, 1}}, r2{{1, 2}};
  for (int k = 0; k < n1; ++k) r1.push_back({2 + k, 1});
  for (int k = 0; k < n2; ++k) r2.push_back({2 + n1 + k, 2});
  net.rings = {r1, r2};
  write_rings(net);
}

TEST(Basis, EntryLimit) {
  star(200, 160);
  orv::tbf(1, 1);
  EXPECT_EQ(segj.jsno, 361);
  orv::trio(1);
  EXPECT_EQ(segj.jsno, 361);
  double a, b, c;
  orv::sbf(1, 1, a, b, c);
  star(200, 161);
  EXPECT_EQ(stopped_line(call_tbf), " TBF - SEGMENT CONNECTION ERROR FOR SEGMENT    1\n");
  EXPECT_EQ(stopped_line(call_sbf), " SBF - SEGMENT CONNECTION ERROR FOR SEGMENT    1\n");
  EXPECT_EQ(stopped_line(call_trio), " TRIO - SEGMENT CONNENTION ERROR FOR SEGMENT    1\n");
}

}  // namespace

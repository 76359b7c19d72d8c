// The end kinds of a stored model read back from file. Past segment 10000 a
// code alone cannot tell a join to segment 10000 + p from a join to patch p,
// nor, as the segment's own number, from a ground contact; and the ends
// rebuilt from the stored centres, lengths and directions lie a few ulps
// from where the connection finder welded them.
#include <gtest/gtest.h>

#include <cmath>

#include "common/blocks.h"
#include "geometry_decks.h"
#include "structure/connections.h"
#include "support/structure_fixture.h"

namespace orv {
namespace {

// Segment k from a to b (metres, end points as the reader leaves them).
void put_ends(int k, double ax, double ay, double az, double bx, double by, double bz) {
  data.segx[k] = ax;
  data.segy[k] = ay;
  data.segz[k] = az;
  data.seglen[k] = bx;
  data.segdx[k] = by;
  data.segdy[k] = bz;
  data.segrad[k] = 0.0001;
  data.iend1[k] = data.iend2[k] = 0;
}

// Appends the four pieces of a square patch of side 0.2 m centred at (x, y)
// in the plane z = 0: (+,+), (-,+), (-,-), (+,-), as the connection finder
// divides a patch.
void add_divided_patch(double x, double y) {
  const double h = 0.05, t1[3] = {1, 0, 0}, t2[3] = {0, 1, 0};
  test::add_patch(x + h, y + h, 0.0, t1, t2, 0.01);
  test::add_patch(x - h, y + h, 0.0, t1, t2, 0.01);
  test::add_patch(x - h, y - h, 0.0, t1, t2, 0.01);
  test::add_patch(x + h, y - h, 0.0, t1, t2, 0.01);
}

// A stored model of 10006 segments and 8 patches, in the form the reader
// leaves it: segments 1..10003 a straight wire along x at y = z = 1 m, each
// join's end 1 one ulp (in x) from the end 2 it was welded to; segment 10004
// standing on the corner of the pieces 1..4 (code 10001), segment 10005 on
// that of the pieces 5..8 (code 10005, its own number), segment 10006 on the
// ground plane away from every patch (code 10006).
void stored_model() {
  data.ldim = maxSEG;
  const int n = 10006;
  for (int k = 1; k <= 10003; ++k) {
    const double a = std::nextafter((k - 1) * 0.01, 1e9), b = k * 0.01;
    put_ends(k, k == 1 ? 0.0 : a, 1.0, 1.0, b, 1.0, 1.0);
    if (k > 1) data.iend1[k] = k - 1;
    if (k < 10003) data.iend2[k] = k + 1;
  }
  data.npat = 0;
  add_divided_patch(5.0, 5.0);  // patches 1..4
  add_divided_patch(7.0, 5.0);  // patches 5..8
  put_ends(10004, 5.0, 5.0, 0.0, 5.0, 5.0, 0.1);
  data.iend1[10004] = 10001;
  put_ends(10005, 7.0, 5.0, 0.0, 7.0, 5.0, 0.1);
  data.iend1[10005] = 10005;
  put_ends(10006, 9.0, 5.0, 0.0, 9.0, 5.0, 0.1);
  data.iend1[10006] = 10006;
  data.nseg = data.nsegg = data.nsegc = n;
  data.npat = data.npatg = data.npatc = 8;
  data.nsegn = n + 1;
  data.npatn = 9;
  data.isymfl = 0;
}

TEST(StoredModelKinds, CodesPastTenThousandReadAsTheJoinsTheyWere) {
  stored_model();
  int bad = -1, bad_end = -1;
  ASSERT_TRUE(end_kinds_from_codes(data.nseg, bad, bad_end)) << bad << " " << bad_end;
  struct Case {
    int seg, end;
    EndKind kind;
  };
  for (const Case& c : {Case{10000, 2, EndKind::segment},  // code 10001: segment or patch 1
                        Case{10001, 1, EndKind::segment},  // code 10000
                        Case{10001, 2, EndKind::segment},  // code 10002: segment or patch 2
                        Case{10002, 1, EndKind::segment},  // code 10001
                        Case{10003, 1, EndKind::segment},  // code 10002
                        Case{10003, 2, EndKind::free},
                        Case{10004, 1, EndKind::patch},    // code 10001: patch 1
                        Case{10005, 1, EndKind::patch},    // own number: patch 5
                        Case{10006, 1, EndKind::ground}})  // own number, no patch there
    EXPECT_EQ(int(end_kind(c.seg, c.end)), int(c.kind)) << c.seg << " end " << c.end;
  EXPECT_EQ(end_patch(10004, 1), 1);
  EXPECT_EQ(end_patch(10005, 1), 5);
  EXPECT_EQ(end_segment(10001, 2), 10002);
}

// The connection finder of the model that continues the stored one (a GF
// card and GE with nothing new) searches every stored end again and keeps
// the patch join of a stored end that meets no other end: the monopole whose
// code is its own number stays on its patch.
TEST(StoredModelKinds, ContinuedModelKeepsAStoredPatchJoinOfTheSegmentsOwnNumber) {
  stored_model();
  int bad = 0, bad_end = 0;
  ASSERT_TRUE(end_kinds_from_codes(data.nseg, bad, bad_end));
  const auto o = test::run_reported([] { conect(0); });
  ASSERT_EQ(o.status, -1) << test::last_line(o.text);
  EXPECT_EQ(data.iend1[10005], 10005);
  EXPECT_EQ(end_patch(10005, 1), 5);
  EXPECT_EQ(end_patch(10004, 1), 1);
  EXPECT_EQ(end_segment(10000, 2), 10001);
}

// A code past 10000 that names a segment and a patch of the structure but
// fits neither (that segment's end is elsewhere, and the end is at no
// patch's corner) is reported, with the first such end.
TEST(StoredModelKinds, ACodeThatFitsNoReadingIsReported) {
  stored_model();
  data.iend2[10004] = 10002;  // end 2 of 10004 is at (5, 5, 0.1)
  int bad = 0, bad_end = 0;
  EXPECT_FALSE(end_kinds_from_codes(data.nseg, bad, bad_end));
  EXPECT_EQ(bad, 10004);
  EXPECT_EQ(bad_end, 2);
}

}  // namespace
}  // namespace orv

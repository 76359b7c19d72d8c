// The kind table of the segment end connections (see connections.h), kept
// in the shared block endcon.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "common/blocks.h"
#include "structure/connections.h"

namespace orv {

namespace {

// Kind of a code that was written without set_end (a structure assembled
// directly in the blocks): i itself is the ground; a code above 10000 that
// names no segment joined back to i, but a patch that exists, is a patch;
// anything else a segment.
EndKind classify(int i, int end, int c) {
  if (c == i) return EndKind::ground;
  if (c > 10000 && c - 10000 <= data.npat) {
    if (c > data.nseg) return EndKind::patch;
    // A positive code at end 1 names end 2 of segment c, at end 2 its end
    // 1; a joint of two ends points back.
    const bool named_end2 = end == 1;
    const int back = named_end2 ? data.iend2[c] : data.iend1[c];
    if (back != i && back != -i) return EndKind::patch;
  }
  return EndKind::segment;
}
}  // namespace

EndKind end_kind(int i, int end) {
  assert(i >= 1 && i <= maxSEG && (end == 1 || end == 2));
  const int c = end == 1 ? data.iend1[i] : data.iend2[i];
  // A code of 0 is a free end whatever was recorded: callers clear a code
  // for a while and restore it.
  if (c == 0) return EndKind::free;
  const EndKind k = end == 1 ? endcon.kind1[i] : endcon.kind2[i];
  const int s = end == 1 ? endcon.code1[i] : endcon.code2[i];
  if (c == s && k != EndKind::free) return k;
  return classify(i, end, c);
}

int end_patch(int i, int end) {
  if (end_kind(i, end) != EndKind::patch) return 0;
  return (end == 1 ? data.iend1[i] : data.iend2[i]) - 10000;
}

int end_segment(int i, int end) {
  if (end_kind(i, end) != EndKind::segment) return 0;
  return end == 1 ? data.iend1[i] : data.iend2[i];
}

void set_end(int i, int end, EndKind kind, int value) {
  assert(i >= 1 && i <= maxSEG && (end == 1 || end == 2));
  int code = 0;
  switch (kind) {
    case EndKind::free: code = 0; break;
    case EndKind::ground: code = i; break;
    case EndKind::segment: code = value; break;
    case EndKind::patch: code = 10000 + value; break;
  }
  if (end == 1) {
    data.iend1[i] = code;
    endcon.kind1[i] = kind;
    endcon.code1[i] = code;
  } else {
    data.iend2[i] = code;
    endcon.kind2[i] = kind;
    endcon.code2[i] = code;
  }
}

namespace {
// Position of end e of segment k while the geometry is held as end points
// (a stored model is restored in that form before new cards are read).
void end_point(int k, int e, double p[3]) {
  if (e == 1) {
    p[0] = data.segx[k]; p[1] = data.segy[k]; p[2] = data.segz[k];
  } else {
    p[0] = data.seglen[k]; p[1] = data.segdx[k]; p[2] = data.segdy[k];
  }
}

// |dx| + |dy| + |dz| <= t, allowing for the rounding of positions rebuilt
// from centres, lengths and directions (a few ulps of the coordinates).
bool within(const double a[3], const double b[3], double t) {
  double d = 0.0, scale = t;
  for (int k = 0; k < 3; ++k) {
    d += std::fabs(a[k] - b[k]);
    scale = std::max({scale, std::fabs(a[k]), std::fabs(b[k])});
  }
  return d <= t + 1e-12 * scale;
}

// Read as a join to segment c, a positive code names c's end of the other
// kind; the connection finder set the code because that end lay within the
// searcher's tolerance, smin times its length.
bool fits_segment_join(int i, int e, int c) {
  double a[3], b[3], p1[3], p2[3];
  end_point(i, e, a);
  end_point(c, e == 1 ? 2 : 1, b);
  end_point(i, 1, p1);
  end_point(i, 2, p2);
  const double dx = p2[0] - p1[0], dy = p2[1] - p1[1], dz = p2[2] - p1[2];
  return within(a, b, smin * std::sqrt(dx * dx + dy * dy + dz * dz));
}

// Read as a join to patch p, the end lies at the common corner of the four
// pieces the patch was divided into (its centre before the division), within
// the patch test's tolerance, smin times |dx| + |dy| + |dz| of the segment.
// Piece p is the (+, +) piece: its centre is that corner + h (t1 + t2), h
// half the side of a piece.
bool fits_patch_join(int i, int e, int p) {
  const int k = data.ldim + 1 - p;
  const double h = std::sqrt(parea(k)) * 0.5;
  const double corner[3] = {data.segx[k] - h * tan1x(k) - h * tan2x(k),
                            data.segy[k] - h * tan1y(k) - h * tan2y(k),
                            data.segz[k] - h * tan1z(k) - h * tan2z(k)};
  double a[3], p1[3], p2[3];
  end_point(i, e, a);
  end_point(i, 1, p1);
  end_point(i, 2, p2);
  const double t =
      smin * (std::fabs(p2[0] - p1[0]) + std::fabs(p2[1] - p1[1]) + std::fabs(p2[2] - p1[2]));
  return within(a, corner, t);
}

// Kind of code c at end e of segment i of a structure of n segments; false
// when c names nothing the structure holds.
bool kind_of_code(int i, int e, int c, int n, EndKind& kind) {
  kind = EndKind::segment;
  if (c == 0) {
    kind = EndKind::free;
    return true;
  }
  if (c <= 10000) {
    if (c == i) kind = EndKind::ground;
    return c >= -n && c <= n;
  }
  const int p = c - 10000;
  const bool patch_named = p <= data.npat;
  if (c == i) {
    // The own number past 10000: a ground contact, or the join to patch
    // c - 10000 when the end lies at its corner.
    kind = patch_named && fits_patch_join(i, e, p) ? EndKind::patch : EndKind::ground;
    return true;
  }
  const bool segment_named = c <= n;
  if (!patch_named) return segment_named;
  if (!segment_named) {
    kind = EndKind::patch;
    return true;
  }
  const bool seg = fits_segment_join(i, e, c), pat = fits_patch_join(i, e, p);
  if (seg && pat) {
    // Both ends at the patch centre: the connection finder gave the patch
    // code to the first of them in segment order.
    kind = i < c ? EndKind::patch : EndKind::segment;
    return true;
  }
  if (pat) kind = EndKind::patch;
  return seg || pat;
}
}  // namespace

bool end_kinds_from_codes(int n, int& bad_segment, int& bad_end) {
  assert(n >= 0 && n <= maxSEG);
  bad_segment = bad_end = 0;
  for (int i = 1; i <= n; ++i) {
    for (int e = 1; e <= 2; ++e) {
      const int c = e == 1 ? data.iend1[i] : data.iend2[i];
      EndKind kind;
      if (!kind_of_code(i, e, c, n, kind) && bad_segment == 0) {
        bad_segment = i;
        bad_end = e;
      }
      if (e == 1) {
        endcon.kind1[i] = kind;
        endcon.code1[i] = c;
      } else {
        endcon.kind2[i] = kind;
        endcon.code2[i] = c;
      }
    }
  }
  return bad_segment == 0;
}

}  // namespace orv

// The kind table of the segment end connections (see connections.h).
#include <cassert>
#include <cstdlib>

#include "common/blocks.h"
#include "structure/connections.h"

namespace orv {

namespace {
// Kind of end 1 and end 2 of segment i, parallel to data.iend1/iend2, and the
// code each kind was recorded with.
EndKind kind1[maxSEG + 1];
EndKind kind2[maxSEG + 1];
int shadow1[maxSEG + 1];
int shadow2[maxSEG + 1];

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
  const EndKind k = end == 1 ? kind1[i] : kind2[i];
  const int s = end == 1 ? shadow1[i] : shadow2[i];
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
    kind1[i] = kind;
    shadow1[i] = code;
  } else {
    data.iend2[i] = code;
    kind2[i] = kind;
    shadow2[i] = code;
  }
}

namespace {
// Position of end e of segment k while the geometry is held as end points
// (a stored model is restored in that form before new cards are read).
void end_point(int k, int e, double& x, double& y, double& z) {
  if (e == 1) {
    x = data.segx[k]; y = data.segy[k]; z = data.segz[k];
  } else {
    x = data.seglen[k]; y = data.segdx[k]; z = data.segdy[k];
  }
}
}  // namespace

void end_kinds_from_codes(int n) {
  assert(n >= 0 && n <= maxSEG);
  for (int i = 1; i <= n; ++i) {
    for (int e = 1; e <= 2; ++e) {
      const int c = e == 1 ? data.iend1[i] : data.iend2[i];
      EndKind kind = EndKind::segment;
      if (c == 0) {
        kind = EndKind::free;
      } else if (c == i) {
        kind = EndKind::ground;
      } else if (c > 10000) {
        // Read as a segment join the code names end (e == 1 ? 2 : 1) of
        // segment c; it is one only if that end lies where this one does.
        bool segment_join = c <= n;
        if (segment_join) {
          double x1, y1, z1, x2, y2, z2;
          end_point(i, e, x1, y1, z1);
          end_point(c, e == 1 ? 2 : 1, x2, y2, z2);
          segment_join = x1 == x2 && y1 == y2 && z1 == z2;
        }
        if (!segment_join) kind = EndKind::patch;
      }
      if (e == 1) {
        kind1[i] = kind;
        shadow1[i] = c;
      } else {
        kind2[i] = kind;
        shadow2[i] = c;
      }
    }
  }
}

}  // namespace orv

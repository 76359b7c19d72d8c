// GM moves and copies, GX plane reflections, GR rotational copies.
#include <cmath>
#include <limits>

#include "common/blocks.h"
#include "common/constants.h"
#include "common/report.h"
#include "structure/patches.h"
#include "common/numeric.h"
#include "structure/transforms.h"
#include "structure/wires.h"

namespace orv {

namespace {

// Tag of a copy: 0 stays 0, any other tag grows by inc. A sum outside the
// integer range is a card error, not a wrapped tag.
int copy_tag(int tag, long long inc) {
  if (tag == 0) return 0;
  // The long long inc makes this a 64-bit sum, so the range test sees the true value before it is
  // narrowed to int.
  const long long t = tag + inc;
  if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) {
    report("(25H GEOMETRY DATA CARD ERROR)");
    stop_run();
  }
  return static_cast<int>(t);
}

// Copies every field of patch entry `from` to patch entry `to` (array indices).
void copy_patch_entry(int to, int from) {
  data.segx[to] = data.segx[from];
  data.segy[to] = data.segy[from];
  data.segz[to] = data.segz[from];
  data.seglen[to] = data.seglen[from];
  data.segrad[to] = data.segrad[from];
  data.segdx[to] = data.segdx[from];
  data.segdy[to] = data.segdy[from];
  set_tan2x(to, tan2x(from));
  set_tan2y(to, tan2y(from));
  set_tan2z(to, tan2z(from));
  angl.segdz[to] = angl.segdz[from];
}

}  // namespace

void move(double rotx, double roty, double rotz, double dx, double dy, double dz, int tagfirst,
          int ncopies, int taginc) {
  // Tilting the z axis marks the symmetry flag by a factor of 3 (1 becomes 3, 2 becomes 6, 0 stays
  // 0); a turn about z or a shift leaves it. The reset at the end of the function discards the
  // mark when copies are made or the move starts past segment 1.
  if (std::fabs(rotx) + std::fabs(roty) > 1e-10) data.isymfl *= 3;
  const double sx = std::sin(rotx), cx = std::cos(rotx);
  const double sy = std::sin(roty), cy = std::cos(roty);
  const double sz = std::sin(rotz), cz = std::cos(rotz);
  // R = Rz Ry Rx: about the fixed x axis first, then y, then z.
  const double xx = cy * cz, xy = sx * sy * cz - cx * sz, xz = sx * sz + cx * sy * cz;
  // For rotz = 90 degrees alone, xx = 0, xy = -1 and yx = 1, so the point (1, 0, 0) goes to (0, 1,
  // 0).
  const double yx = cy * sz, yy = cx * cz + sx * sy * sz, yz = cx * sy * sz - sx * cz;
  const double zx = -sy, zy = sx * cy, zz = cx * cy;
  const int nrp = ncopies == 0 ? 1 : ncopies;
  int start = 1;
  if (ncopies < 0) {
    report("(25H GEOMETRY DATA CARD ERROR)");
    stop_run();
  }

  if (data.nsegn <= data.nseg) {
    int i1 = isegno(tagfirst, 1);
    // Segments before nsegn, such as those restored from a stored model, must not move, so an
    // earlier start is raised to the first new one.
    if (i1 < data.nsegn) i1 = data.nsegn;
    start = i1;
    // Each pass appends the same number of segments, so one test before the first write covers
    // them all: nseg = 10, i1 = 4 and 3 copies need 21 entries.
    if (ncopies > 0) require_room(static_cast<long long>(data.nseg - i1 + 1) * nrp);
    // k is stepped before use. In place it runs equal to i; for copies it starts at the entry
    // after the last segment.
    int k = ncopies == 0 ? i1 - 1 : data.nseg;
    for (int pass = 1; pass <= nrp; ++pass) {
      const int last = data.nseg;
      for (int i = i1; i <= last; ++i) {
        ++k;
        // Both end points are read before anything is stored, because in place k and i are the
        // same entry.
        const double x1 = data.segx[i], y1 = data.segy[i], z1 = data.segz[i];
        const double x2 = data.seglen[i], y2 = data.segdx[i], z2 = data.segdy[i];
        data.segx[k] = xx * x1 + xy * y1 + xz * z1 + dx;
        data.segy[k] = yx * x1 + yy * y1 + yz * z1 + dy;
        data.segz[k] = zx * x1 + zy * y1 + zz * z1 + dz;
        data.seglen[k] = xx * x2 + xy * y2 + xz * z2 + dx;
        data.segdx[k] = yx * x2 + yy * y2 + yz * z2 + dy;
        data.segdy[k] = zx * x2 + zy * y2 + zz * z2 + dz;
        data.segrad[k] = data.segrad[i];
        // The increment also applies to an in-place move, which retags the segments it moves.
        data.itag[k] = copy_tag(data.itag[i], taginc);
      }
      // The next pass reads the block just written, which chains the transform. With 5 segments
      // and 2 copies, pass 1 writes 6 to 10 from 1 to 5, and pass 2 writes 11 to 15 from 6 to 10.
      i1 = data.nseg + 1;
      data.nseg = k;
    }
  }

  // Tags do not select patches: all new ones are transformed, whatever tagfirst is. The room test
  // below already counts the segments appended above.
  if (data.npatn <= data.npat) {
    if (ncopies > 0) require_room(static_cast<long long>(data.npat - data.npatn + 1) * nrp);
    int i1 = data.npatn;
    // In place, starting from npatg makes k equal p as long as npatn = npatg + 1.
    int k = ncopies == 0 ? data.npatg : data.npat;
    for (int pass = 1; pass <= nrp; ++pass) {
      const int last = data.npat;
      for (int p = i1; p <= last; ++p) {
        ++k;
        const int from = patch_index(p), to = patch_index(k);
        const double x = data.segx[from], y = data.segy[from], z = data.segz[from];
        const double t1x = tan1x(from), t1y = tan1y(from), t1z = tan1z(from);
        const double t2x = tan2x(from), t2y = tan2y(from), t2z = tan2z(from);
        const double area = parea(from), sign = angl.segdz[from];
        data.segx[to] = xx * x + xy * y + xz * z + dx;
        data.segy[to] = yx * x + yy * y + yz * z + dy;
        data.segz[to] = zx * x + zy * y + zz * z + dz;
        // Tangents are directions, so they are rotated without the shift that the centre gets.
        tan1x(to) = xx * t1x + xy * t1y + xz * t1z;
        tan1y(to) = yx * t1x + yy * t1y + yz * t1z;
        tan1z(to) = zx * t1x + zy * t1y + zz * t1z;
        set_tan2x(to, xx * t2x + xy * t2y + xz * t2z);
        set_tan2y(to, yx * t2x + yy * t2y + yz * t2z);
        set_tan2z(to, zx * t2x + zy * t2y + zz * t2z);
        parea(to) = area;
        angl.segdz[to] = sign;
      }
      i1 = data.npat + 1;
      data.npat = k;
    }
  }

  // Copies, or a move of part of the segments, break the symmetry, so the whole structure becomes
  // one cell. A whole in-place move keeps the cell counts.
  if (ncopies != 0 || start != 1) {
    data.nsegc = data.nseg;
    data.npatc = data.npat;
    data.isymfl = 0;
  }
}

void reflc(int reflx, int refly, int reflz, int taginc, int nop) {
  data.nsegc = data.nseg;
  data.npatc = data.npat;
  data.isymfl = 0;
  // Held in 64 bits because it is doubled between planes below; copy_tag then checks the resulting
  // tags.
  long long iti = taginc;

  if (reflx < 0) {
    // The symmetry transform holds at most 16 cells.
    if (nop < 1 || nop > 16) {
      report("(' GEOMETRY DATA ERROR-- GR SECTOR COUNT',I6,' IS OUTSIDE 1 TO 16')", {nop});
      stop_run();
    }
    data.isymfl = -1;
    const double fnop = nop;
    const double phi = tp / fnop;
    const double c = std::cos(phi), s = std::sin(phi);
    const long long newseg = static_cast<long long>(data.nseg - data.nsegg) * (nop - 1);
    const long long newpat = static_cast<long long>(data.npat - data.npatg) * (nop - 1);
    // Segments and patches share the arrays, so their combined growth is tested before either is
    // written.
    require_room(newseg + newpat);
    if (data.nsegn <= data.nseg) {
      const int n0 = data.nseg;
      data.nseg = static_cast<int>(data.nsegg + static_cast<long long>(n0 - data.nsegg) * nop);
      const int cell = data.nsegc - data.nsegg;
      for (int i = n0 + 1; i <= data.nseg; ++i) {
        // The source is the entry one cell back, so a single rotation step by phi accumulates.
        // With a cell of 5 and nop = 4, segment 6 comes from 1 and 11 from 6, which puts 11 at 2
        // phi with two tag increments.
        const int k = i - cell;
        const double x1 = data.segx[k], y1 = data.segy[k];
        const double x2 = data.seglen[k], y2 = data.segdx[k];
        data.segx[i] = c * x1 - s * y1;
        data.segy[i] = c * y1 + s * x1;
        data.segz[i] = data.segz[k];
        data.seglen[i] = c * x2 - s * y2;
        data.segdx[i] = c * y2 + s * x2;
        data.segdy[i] = data.segdy[k];
        data.segrad[i] = data.segrad[k];
        data.itag[i] = copy_tag(data.itag[k], iti);
      }
    }
    if (data.npatn <= data.npat) {
      const int n0 = data.npat;
      data.npat = static_cast<int>(data.npatg + static_cast<long long>(n0 - data.npatg) * nop);
      const int cell = data.npatc - data.npatg;
      for (int p = n0 + 1; p <= data.npat; ++p) {
        const int to = patch_index(p), from = patch_index(p - cell);
        // The full copy supplies what a turn about z leaves alone; the x and y components are then
        // overwritten.
        copy_patch_entry(to, from);
        const double x = data.segx[from], y = data.segy[from];
        data.segx[to] = c * x - s * y;
        data.segy[to] = c * y + s * x;
        const double t1x = tan1x(from), t1y = tan1y(from);
        tan1x(to) = c * t1x - s * t1y;
        tan1y(to) = c * t1y + s * t1x;
        const double t2x = tan2x(from), t2y = tan2y(from);
        set_tan2x(to, c * t2x - s * t2y);
        set_tan2y(to, c * t2y + s * t2x);
      }
    }
    return;
  }

  if (nop == 0) return;
  data.isymfl = reflz != 0 ? 2 : 1;
  // Planes in the order x-y (z negated), x-z (y), y-z (x).
  const int flags[3] = {reflz, refly, reflx};
  for (int plane = 0; plane < 3; ++plane) {
    if (flags[plane] == 0) continue;
    // e1 and e2 alias the coordinate normal to the plane at end 1 and end 2, so one loop serves
    // all three planes.
    double* e1 = plane == 0 ? data.segz : plane == 1 ? data.segy : data.segx;
    double* e2 = plane == 0 ? data.segdy : plane == 1 ? data.segdx : data.seglen;
    double* pc = e1;  // patch centre coordinate u
    // Tested afresh for each plane, since the previous one has doubled the counts.
    require_room(static_cast<long long>(data.nseg - data.nsegg) + (data.npat - data.npatg));
    if (data.nsegn <= data.nseg) {
      const int shift = data.nseg - data.nsegg;
      for (int i = data.nsegn; i <= data.nseg; ++i) {
        const double u1 = e1[i], u2 = e2[i];
        // Refuses a segment lying in the plane (both ends near 0) or crossing it (ends of opposite
        // sign). Ends at 0 and 0.5 pass, so a wire may touch the plane and join its image; -0.1
        // and 0.2 give -0.02 and stop the run.
        if (std::fabs(u1) + std::fabs(u2) <= 1e-5 || u1 * u2 < -1e-6) {
          report("(29H GEOMETRY DATA ERROR--SEGMENT,I5,26H LIES IN PLANE OF SYMMETRY)", {i});
          stop_run();
        }
        const int k = i + shift;
        data.segx[k] = data.segx[i];
        data.segy[k] = data.segy[i];
        data.segz[k] = data.segz[i];
        data.seglen[k] = data.seglen[i];
        data.segdx[k] = data.segdx[i];
        data.segdy[k] = data.segdy[i];
        // Must follow the plain copies above, which write the same arrays through their own names.
        e1[k] = -u1;
        e2[k] = -u2;
        data.segrad[k] = data.segrad[i];
        data.itag[k] = copy_tag(data.itag[i], iti);
      }
      // Updated after the loop, whose bound is nseg itself.
      data.nseg = 2 * data.nseg - data.nsegg;
      // Doubling keeps the images' tags apart: tag 1 with increment 10 gives 1 and 11 after one
      // plane, then 21 and 31 after the next.
      if (plane < 2) iti *= 2;
    }
    if (data.npatn <= data.npat) {
      const int shift = data.npat - data.npatg;
      for (int p = data.npatn; p <= data.npat; ++p) {
        const int from = patch_index(p);
        // A patch centred on the plane would coincide with its own image.
        if (std::fabs(pc[from]) <= 1e-10) {
          report("(27H GEOMETRY DATA ERROR--PATCH,I4,26H LIES IN PLANE OF SYMMETRY)", {p});
          stop_run();
        }
        const int to = patch_index(p + shift);
        copy_patch_entry(to, from);
        pc[to] = -pc[from];
        // tangent component u: tan1x/tan2x for x, tan1y/tan2y for y, tan1z/tan2z for z
        if (plane == 0) {
          tan1z(to) = -tan1z(from);
          set_tan2z(to, -tan2z(from));
        } else if (plane == 1) {
          tan1y(to) = -tan1y(from);
          set_tan2y(to, -tan2y(from));
        } else {
          tan1x(to) = -tan1x(from);
          set_tan2x(to, -tan2x(from));
        }
        // Mirroring both tangents reverses the sense of their cross product relative to the
        // mirrored normal, so the stored sign flips to compensate.
        angl.segdz[to] = -angl.segdz[from];
      }
      data.npat = 2 * data.npat - data.npatg;
    }
  }
}

}  // namespace orv

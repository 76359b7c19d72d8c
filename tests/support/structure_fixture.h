// Small structures built by hand in the shared blocks: segments, straight
// wires with their end connections, and patches, in wavelengths of 1 m.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/blocks.h"
#include "common/limits.h"
#include "control/control_cards.h"
#include "control/request.h"
#include "matrix/source_element.h"
#include "support/checks.h"

namespace orv::test {

// Starts a structure as the program does (begin_structure): the loads of
// every segment cleared, the card count and the stored-model flag reset,
// the counts the geometry section clears, the storage plan of a model
// without a stored part, and the per-structure defaults of the request
// state (request_defaults: no plot, loading, network or coupling request,
// free space at 299.8 MHz). Then, for tests that build the structure by
// hand: the whole store as dimension, no sources, and one wavelength of 1 m.
inline void reset_structure() {
  std::fill(zload.zseg + 1, zload.zseg + maxSEG + 1, cplx(0.0));
  req.mpcnt = 0;
  matpar = Matpar{};  // imat = 0, icasx = 0 and no storage plan
  data.isymfl = 0;
  data.nseg = data.npat = 0;
  data.nsegc = data.npatc = 0;
  data.nsegg = data.npatg = 0;
  data.nsegn = 1;
  data.npatn = 1;
  netcx.neq2 = 0;
  req.ib11 = req.ic11 = req.id11 = req.ix11 = 1;
  request_defaults();

  data.ldim = maxSEG;
  data.wlam = 1.0;
  gnd.frefl = 1.0;
  vsorc.naf = vsorc.nsl = vsorc.nqcor = 0;
}

// Stores segment i: centre, unit direction, length and radius.
inline void put_segment(int i, double x, double y, double z, double ux, double uy, double uz,
                        double len, double rad) {
  data.segx[i] = x;
  data.segy[i] = y;
  data.segz[i] = z;
  data.segdx[i] = ux;
  data.segdy[i] = uy;
  angl.segdz[i] = uz;
  data.seglen[i] = len;
  data.segrad[i] = rad;
}

// Appends a segment (wavelengths) along (dx, dy, dz), normalised here, with
// free ends and no load; returns its number.
inline int add_segment(double x, double y, double z, double dx, double dy, double dz,
                       double len, double rad, int tag = 1) {
  const int i = ++data.nseg;
  const double n = std::sqrt(dx * dx + dy * dy + dz * dz);
  put_segment(i, x, y, z, dx / n, dy / n, dz / n, len, rad);
  data.itag[i] = tag;
  data.iend1[i] = data.iend2[i] = 0;
  zload.zseg[i] = 0.0;
  data.nsegc = data.nseg;
  return i;
}

// Appends a straight wire of n segments from p1 to p2 (wavelengths), its
// segments joined end 2 to end 1 in order, free at both ends; returns the
// number of its first segment.
inline int add_wire(const double p1[3], const double p2[3], int n, double rad, int tag = 1) {
  const int first = data.nseg + 1;
  double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (double& v : d) v /= len;
  for (int k = 1; k <= n; ++k) {
    const int i = ++data.nseg;
    const double t = (k - 0.5) / n;
    put_segment(i, p1[0] + t * (p2[0] - p1[0]), p1[1] + t * (p2[1] - p1[1]),
                p1[2] + t * (p2[2] - p1[2]), d[0], d[1], d[2], len / n, rad);
    data.itag[i] = tag;
    data.iend1[i] = k == 1 ? 0 : i - 1;
    data.iend2[i] = k == n ? 0 : i + 1;
  }
  data.nsegc = data.nseg;
  return first;
}

// Appends a patch centred at c with unit tangents t1, t2 and orientation
// sign sp; returns its patch number p (stored at index ldim+1-p).
inline int add_patch(const double c[3], const double t1[3], const double t2[3], double area,
                     double sp = 1.0) {
  const int p = ++data.npat;
  const int m = data.ldim + 1 - p;
  data.segx[m] = c[0];
  data.segy[m] = c[1];
  data.segz[m] = c[2];
  tan1x(m) = t1[0];
  tan1y(m) = t1[1];
  tan1z(m) = t1[2];
  set_tan2x(m, t2[0]);
  set_tan2y(m, t2[1]);
  set_tan2z(m, t2[2]);
  parea(m) = area;
  angl.segdz[m] = sp;
  data.npatc = data.npat;
  return p;
}

inline int add_patch(double x, double y, double z, const double t1[3], const double t2[3],
                     double area, double sp = 1.0) {
  const double c[3] = {x, y, z};
  return add_patch(c, t1, t2, area, sp);
}

// Zeroes the structure, angle, current and ground blocks and sets one
// wavelength of 1 m in free space, for field tests that set currents directly.
inline void clear_field_blocks() {
  std::memset(&data, 0, sizeof data);
  std::memset(&angl, 0, sizeof angl);
  std::memset(static_cast<void*>(&crnt), 0, sizeof crnt);
  std::memset(static_cast<void*>(&gnd), 0, sizeof gnd);
  data.ldim = maxSEG;
  data.wlam = 1.0;
  gnd.ignd = 1;
  gnd.zsurf = 1.0;
}

// Sets the current coefficients a, b, c of segment i in crnt.
inline void set_segment_current(int i, cplx a, cplx b, cplx c) {
  crnt.car[i] = a.real();
  crnt.cai[i] = a.imag();
  crnt.cbr[i] = b.real();
  crnt.cbi[i] = b.imag();
  crnt.ccr[i] = c.real();
  crnt.cci[i] = c.imag();
}

// Replaces the segments by segs, each with its assumed current coefficients
// a, b, c in crnt; a segment's direction (dx, dy, dz) is normalised here.
// S has members x, y, z, dx, dy, dz, len, a, b, c; radius(s) is its radius.
template <class S, class Radius>
void load_current_segments(const std::vector<S>& segs, Radius radius) {
  data.nseg = int(segs.size());
  for (int i = 1; i <= data.nseg; ++i) {
    const S& s = segs[i - 1];
    const double n = std::sqrt(s.dx * s.dx + s.dy * s.dy + s.dz * s.dz);
    put_segment(i, s.x, s.y, s.z, s.dx / n, s.dy / n, s.dz / n, s.len, radius(s));
    set_segment_current(i, s.a, s.b, s.c);
  }
}

// Makes segment j of the blocks the source segment of the field routines
// (dataj's centre, direction, length and radius).
inline void load_source_segment(int j) { load_segment_source(j); }

}  // namespace orv::test

// Small structures built by hand in the shared blocks: segments, straight
// wires with their end connections, and patches, in wavelengths of 1 m.
#pragma once
#include <cmath>

#include "common/blocks.h"

namespace orv::test {

// Clears the structure, its loads, sources, networks and storage plan, and
// sets one wavelength of 1 m in free space.
inline void reset_structure() {
  data.ldim = maxSEG;
  data.nseg = data.npat = 0;
  data.nsegc = data.npatc = 0;
  data.nsegg = data.npatg = 0;
  data.nsegn = 1;
  data.npatn = 1;
  data.wlam = 1.0;
  data.isymfl = 0;
  gnd.ignd = 1;
  gnd.igtyp = 0;
  gnd.zsurf = 1.0;
  gnd.frefl = 1.0;
  gnd.nscrw = 0;
  vsorc.naf = vsorc.nsl = vsorc.nqcor = 0;
  zload.nldcrd = zload.nldngf = 0;
  for (int i = 1; i <= 4000; ++i) zload.zseg[i] = 0.0;
  netcx.nnet = 0;
  matpar = Matpar{};
}

// Stores segment i: centre, unit direction, length, radius and tag.
inline void put_segment(int i, double x, double y, double z, double ux, double uy, double uz,
                        double len, double rad, int tag) {
  data.segx[i] = x;
  data.segy[i] = y;
  data.segz[i] = z;
  data.segdx[i] = ux;
  data.segdy[i] = uy;
  angl.segdz[i] = uz;
  data.seglen[i] = len;
  data.segrad[i] = rad;
  data.itag[i] = tag;
}

// Appends a segment (wavelengths) along (dx, dy, dz), normalised here, with
// free ends and no load; returns its number.
inline int add_segment(double x, double y, double z, double dx, double dy, double dz,
                       double len, double rad, int tag = 1) {
  const int i = ++data.nseg;
  const double n = std::sqrt(dx * dx + dy * dy + dz * dz);
  put_segment(i, x, y, z, dx / n, dy / n, dz / n, len, rad, tag);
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
                p1[2] + t * (p2[2] - p1[2]), d[0], d[1], d[2], len / n, rad, tag);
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

// Relative difference |a - b| / |b|, for checks that print both.
template <class T>
double rel(T a, T b) {
  return std::abs(a - b) / std::abs(b);
}

}  // namespace orv::test

// Small hand-built structures in the shared blocks for the solution tests.
#pragma once
#include <cmath>

#include "common/blocks.h"

namespace orv::test {

// Clears the counts and sets one wavelength of 1 m.
inline void reset_structure() {
  data.ldim = maxSEG;
  data.nseg = data.npat = 0;
  data.nsegc = data.npatc = 0;
  data.nsegg = data.npatg = 0;
  data.wlam = 1.0;
  data.isymfl = 0;
  gnd.ignd = 1;
  gnd.igtyp = 0;
  gnd.zsurf = 1.0;
  vsorc.naf = vsorc.nsl = vsorc.nqcor = 0;
  zload.nldcrd = zload.nldngf = 0;
  netcx.nnet = 0;
}

// Appends a segment (wavelengths) with free ends; returns its number.
inline int add_segment(double x, double y, double z, double dx, double dy, double dz,
                       double len, double rad, int tag = 1) {
  const int i = ++data.nseg;
  const double n = std::sqrt(dx * dx + dy * dy + dz * dz);
  data.segx[i] = x;
  data.segy[i] = y;
  data.segz[i] = z;
  data.segdx[i] = dx / n;
  data.segdy[i] = dy / n;
  angl.segdz[i] = dz / n;
  data.seglen[i] = len;
  data.segrad[i] = rad;
  data.iend1[i] = data.iend2[i] = 0;
  data.itag[i] = tag;
  zload.zseg[i] = 0.0;
  data.nsegc = data.nseg;
  return i;
}

// Appends a patch with tangents t1, t2 (unit) and orientation sign sp;
// returns its storage index ldim+1-p.
inline int add_patch(double x, double y, double z, const double t1[3], const double t2[3],
                     double area, double sp = 1.0) {
  const int p = ++data.npat;
  const int m = data.ldim + 1 - p;
  data.segx[m] = x;
  data.segy[m] = y;
  data.segz[m] = z;
  tan1x(m) = t1[0];
  tan1y(m) = t1[1];
  tan1z(m) = t1[2];
  set_tan2x(m, t2[0]);
  set_tan2y(m, t2[1]);
  set_tan2z(m, t2[2]);
  parea(m) = area;
  angl.segdz[m] = sp;
  data.npatc = data.npat;
  return m;
}

// Relative difference |a - b| / |b|, for checks that print both.
template <class T>
double rel(T a, T b) {
  return std::abs(a - b) / std::abs(b);
}

}  // namespace orv::test

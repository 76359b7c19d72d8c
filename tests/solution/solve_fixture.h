// Fill, factor and solve hand-built structures in process, with the real
// fill, factorisation, excitation and network solution.
#pragma once
#include "common/blocks.h"
#include "matrix/fill.h"
#include "matrix/storage_plan.h"
#include "solution/excitation.h"
#include "solution/solve.h"
#include "solution/network.h"
#include "support/structure_fixture.h"

namespace orv::test {

// A straight wire along z centred at the origin, n segments joined in
// order; length and radius in wavelengths (wlam = 1 m, 299.8 MHz).
inline void straight_dipole(int n, double length, double radius) {
  reset_structure();
  save.fmhz = cvel;
  const double d = length / n;
  for (int i = 1; i <= n; ++i)
    add_segment(0, 0, -0.5 * length + (i - 0.5) * d, 0, 0, 1, d, radius);
  for (int i = 1; i <= n; ++i) {
    data.iend1[i] = i > 1 ? i - 1 : 0;
    data.iend2[i] = i < n ? i + 1 : 0;
  }
}

// Plans, fills and factors the structure in the blocks (no symmetry).
inline void fill_and_factor() {
  netcx.neq = data.nseg + 2 * data.npat;
  netcx.npeq = netcx.neq;
  netcx.neq2 = 0;
  data.nsegc = data.nseg;
  data.npatc = data.npat;
  data.isymfl = 0;
  matpar.imat = 0;
  matpar.icasx = 0;
  fblock(netcx.npeq, netcx.neq, iresrv(), 0, 0);
  cmset(netcx.neq, cmb.cmat, 1.0, 0);
  static int ix[2 * maxSEG + 1];
  factrs(netcx.npeq, netcx.neq, cmb.cmat, save.ipiv, ix, 11, 12, 13, 14);
  netcx.netok = 0;
  netcx.netnp = 0;
  netcx.iasym = 0;
}

// Builds the excitation and solves it into crnt.
inline void solve_excitation(int type, double e1 = 0, double e2 = 0, double e3 = 0,
                             double e4 = 0, double e5 = 0, double e6 = 0) {
  etmns(e1, e2, e3, e4, e5, e6, type, crnt.curvec);
  netwk(cmb.cmat, cmb.cmat, cmb.cmat, cmb.cmat, save.ipiv, crnt.curvec);
  netcx.netok = 1;
}

// One applied-field source of 1 V on segment s, solved.
inline void drive(int s, cplx v = 1.0) {
  vsorc.naf = 1;
  vsorc.iaf[1] = s;
  vsorc.vaf[1] = v;
  vsorc.nsl = 0;
  netcx.netok = 0;
  solve_excitation(0);
}

}  // namespace orv::test
